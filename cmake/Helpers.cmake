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
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
