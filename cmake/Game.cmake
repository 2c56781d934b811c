# Game-level build settings.

# The save file's key string: 18 ASCII characters, of which the first 16 are the AES key.
# Files written with one key can be read only with the same key.
set(ARROWDUEL_SAVE_KEY "ArrowDuelSaveKey26" CACHE STRING
    "Key string of the encrypted save file (18 ASCII characters; the first 16 are the key)")
string(LENGTH "${ARROWDUEL_SAVE_KEY}" _arrowduel_save_key_length)
if(NOT _arrowduel_save_key_length EQUAL 18)
  message(FATAL_ERROR "ARROWDUEL_SAVE_KEY must be exactly 18 characters long; "
                      "the given one has ${_arrowduel_save_key_length}.")
endif()
if(NOT ARROWDUEL_SAVE_KEY MATCHES "^[ -~]+$")
  message(FATAL_ERROR "ARROWDUEL_SAVE_KEY must be printable ASCII.")
endif()
if(ARROWDUEL_SAVE_KEY MATCHES "[\"\\\\]")
  message(FATAL_ERROR "ARROWDUEL_SAVE_KEY must not contain quotes or backslashes.")
endif()
target_compile_definitions(arrowduel_game PRIVATE ARROWDUEL_SAVE_KEY="${ARROWDUEL_SAVE_KEY}")

# libFuzzer targets of the ad layer (clang only; scripts/test.d/fuzz.sh builds them in the
# sanitizer build). The libraries they reach carry libFuzzer's coverage marks.
option(ARROWDUEL_FUZZ "Build the libFuzzer targets in fuzz/" OFF)
if(ARROWDUEL_FUZZ)
  target_compile_options(arrowduel_engine PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(arrowduel_zeq PRIVATE -fsanitize=fuzzer-no-link)
  add_subdirectory(fuzz)
endif()
