#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for 30 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-30}
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DARROWDUEL_FUZZ=ON -DARROWDUEL_SANITIZE=ON \
  -DARROWDUEL_BENCH=OFF -DARROWDUEL_LINE_TABLES=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/${t%_fuzz}
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"${t%_fuzz}"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $t for ${seconds}s"
  build-fuzz/fuzz/"$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
    "$corpus" 2>build-fuzz/"$t".log || { tail -40 build-fuzz/"$t".log; exit 1; }
  tail -1 build-fuzz/"$t".log
done
