# Shared compile settings for every target of the project.
add_library(haul_options INTERFACE)
add_library(haul::options ALIAS haul_options)
target_compile_options(haul_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# Recorded runs compare the state bit for bit, so every build must round the same way: no
# fused multiply-adds, which a compiler would otherwise use where the target CPU has them.
target_compile_options(haul_options INTERFACE -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports a bogus overlapping memcpy inside std::string's operator+ at -O2 and up.
  target_compile_options(haul_options INTERFACE -Wno-restrict)
endif()
if(HAUL_WARNINGS_AS_ERRORS)
  target_compile_options(haul_options INTERFACE -Werror)
endif()
if(HAUL_SANITIZE)
  target_compile_options(haul_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(haul_options INTERFACE -fsanitize=address,undefined)
  if(HAUL_FUZZ)
    # Every piece the fuzz targets reach records its coverage, so the fuzzer can find its way in.
    target_compile_options(haul_options INTERFACE -fsanitize=fuzzer-no-link)
    # clang 14 cannot emit a coroutine with both the coverage tables and the function-type
    # check ("Cannot represent a difference across sections"). That check only guards calls
    # through function pointers cast to another type, which nothing here makes.
    target_compile_options(haul_options INTERFACE -fno-sanitize=function)
    target_link_options(haul_options INTERFACE -fno-sanitize=function)
  endif()
  file(READ ${PROJECT_SOURCE_DIR}/cmake/lsan.supp HAUL_LSAN_SUPPRESSIONS)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/LsanSuppressions.cpp.in ${CMAKE_BINARY_DIR}/LsanSuppressions.cpp @ONLY)
endif()

# haul_program(TARGET) for every executable: in a sanitizer build it carries the leak
# checker's suppressions of the libraries below us.
function(haul_program target)
  if(HAUL_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/LsanSuppressions.cpp)
  endif()
endfunction()

# haul_precompiled_headers(TARGET [TESTS]) precompiles the headers nearly every file of the
# target reads: the engine's, and for tests the test framework's, JSON and the test world.
# Half of a test file's compile time is reading them. Only builds that ask for it (the
# sanitizer and fuzz builds, fresh in CI) do this; the others still show a missing include.
function(haul_precompiled_headers target)
  if(NOT HAUL_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE <algorithm> <cmath> <functional> <memory> <string> <vector>
    <haul/core/Engine.h>)
  if(ARGN STREQUAL "TESTS")
    target_precompile_headers(${target} PRIVATE <filesystem> <fstream> <sstream> <gtest/gtest.h>
      <nlohmann/json.hpp> [["support/TestWorld.h"]])
  endif()
endfunction()

# Game code sees the platform's public headers (platform/include) and the game's own folders,
# nothing else: not platform/src, app/, tests/ nor the libraries the platform wraps. The game's
# folders reach it through one generated include root that holds a link to each of them, so
# "truck/k_CamionManejo.h" is found and "platform/src/..." is not.
set(HAUL_GAME_INCLUDE ${CMAKE_BINARY_DIR}/game-include)
file(MAKE_DIRECTORY ${HAUL_GAME_INCLUDE})
# Links left by folders that are gone (only links: never what they point at).
file(GLOB haul_stale_links LIST_DIRECTORIES true ${HAUL_GAME_INCLUDE}/*)
foreach(link ${haul_stale_links})
  if(IS_SYMLINK ${link})
    file(REMOVE ${link})
  endif()
endforeach()

# haul_game_library(NAME [LIBS...]) builds one subsystem folder of game code, NAME, and
# adds the folder to the game's include root.
function(haul_game_library name)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${HAUL_GAME_INCLUDE}/${name} SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(haul_${name} STATIC ${sources})
  else()
    add_library(haul_${name} INTERFACE)
  endif()
  add_library(haul::${name} ALIAS haul_${name})
  if(sources)
    target_include_directories(haul_${name} PUBLIC ${HAUL_GAME_INCLUDE})
    target_link_libraries(haul_${name} PUBLIC haul::platform ${ARGN} PRIVATE haul::options)
    haul_precompiled_headers(haul_${name})
  else()
    target_include_directories(haul_${name} INTERFACE ${HAUL_GAME_INCLUDE})
    target_link_libraries(haul_${name} INTERFACE haul::platform ${ARGN})
  endif()
endfunction()

# haul_test_suite(LABEL SOURCES... [LIBS libs...] [LISTED filter]) makes one test executable
# whose tests carry the CTest label LABEL, so `ctest -L LABEL` runs one subsystem. Its tests
# are listed when it is built; LISTED (a gtest filter) lists only those, for a suite that
# adds the rest to CTest itself.
# Test code is compiled at a low optimising level of its own (none in the sanitizer build, -O1
# in the optimised one): it is mostly assertions the optimiser labours over for nothing (half of
# such a file's compile time with the sanitizers), while the game code it drives, where a test
# run's time goes and whose optimised behaviour the optimised build is there to check, keeps
# the build's own level.
function(haul_quick_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0> $<$<CONFIG:Release>:-O1>)
endfunction()

function(haul_test_suite label)
  cmake_parse_arguments(ARG "" "LISTED" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LISTED)
    set(ARG_LISTED "*")
  endif()
  add_executable(tests_${label} ${ARG_SOURCES})
  target_link_libraries(tests_${label} PRIVATE ${ARG_LIBS} haul::testsupport GTest::gtest GTest::gtest_main haul::options)
  haul_program(tests_${label})
  haul_quick_test_code(tests_${label})
  haul_precompiled_headers(tests_${label} TESTS)
  gtest_discover_tests(tests_${label} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60 TEST_FILTER ${ARG_LISTED}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
