#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (clang, build-asan/, which scripts/test
# makes) and runs them for 30 s, side by side.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-30}
build=build-asan
if ! grep -q '^ARROWDUEL_FUZZ:BOOL=ON' "$build"/CMakeCache.txt 2>/dev/null; then
  echo "fuzz: $build is not a sanitizer build with the fuzzers (scripts/test makes it)" >&2
  exit 1
fi
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
# The fuzzers run side by side, each on its own corpus.
pids=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/${t%_fuzz}
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"${t%_fuzz}"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $t for ${seconds}s"
  $build/fuzz/"$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
    "$corpus" 2>$build/"$t".log &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    tail -1 $build/"$t".log
  else
    tail -40 $build/"$t".log
    status=1
  fi
done
exit $status
