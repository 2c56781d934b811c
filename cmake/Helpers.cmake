# A static library from every .cpp below the given folders (subfolders that are
# libraries of their own, like src/ads/zeq, are left out of their parent).
function(arrowduel_library name)
  set(sources "")
  foreach(dir ${ARGN})
    if(dir STREQUAL "src/ads")
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
endfunction()

# The test programs' own code may be built with less optimisation than the libraries they test
# (it is most of the compile time and little of the run time).
set(ARROWDUEL_TEST_OPTIMIZE "" CACHE STRING "Optimisation flag for the tests' own code, such as -O1")

# One GoogleTest program per folder of tests/. Engine tests link the engine alone, so a test
# there cannot lean on game code; the rest link the game.
function(arrowduel_test_folder name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  if(name STREQUAL "engine")
    set(under_test arrowduel_engine)
  else()
    set(under_test arrowduel_game)
  endif()
  target_link_libraries(test_${name} PRIVATE ${under_test} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    ARROWDUEL_BINARY="$<TARGET_FILE:arrowduel>"
    ARROWDUEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(test_${name} arrowduel)
  if(ARROWDUEL_TEST_OPTIMIZE)
    target_compile_options(test_${name} PRIVATE ${ARROWDUEL_TEST_OPTIMIZE})
  endif()
  # A program runs whole, cut into shards that ctest runs side by side (ctest -L <folder> runs
  # one folder): a process of its own for each test paid the program's start and its shared
  # set-up (fonts, art, content) once a test, two thirds of the sanitizer build's test time.
  # One test alone: build/test_<folder> --gtest_filter=<Suite.Name>.
  set(shards 2)
  if(name STREQUAL "e2e")
    set(shards 4)
  elseif(name STREQUAL "window")
    set(shards 7)  # each opens a window of its own: they all run at once
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND test_${name} --gtest_brief=1)
    set_tests_properties(${name}/${shard} PROPERTIES LABELS ${name}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    # The real window again under a window manager, as a desktop runs it.
    if(name STREQUAL "window")
      add_test(NAME ${name}-wm/${shard} COMMAND test_${name} --gtest_brief=1)
      set_tests_properties(${name}-wm/${shard} PROPERTIES LABELS ${name} ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard};ARROWDUEL_TEST_WINDOW_MANAGER=openbox")
    endif()
  endforeach()
endfunction()
