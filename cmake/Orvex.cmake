# Shared build helpers: every module declares its library, tests, fuzz targets and benchmarks
# through these so that warnings, sanitizers and test registration stay uniform.

set(ORVEX_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
# Real outside data used by some tests and benchmarks; absent in a user's clone. Beside the
# checkout by default; a worktree elsewhere names it with -DORVEX_SHARED_DATA=<folder>.
get_filename_component(orvex_default_shared_data "${ORVEX_ROOT}/../shared/data" ABSOLUTE)
set(ORVEX_SHARED_DATA "${orvex_default_shared_data}" CACHE PATH "Folder of the outside test and benchmark data")

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3)

if(ORVEX_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORVEX_BENCH)
  find_package(benchmark REQUIRED)
endif()

add_library(orvex_options INTERFACE)
target_compile_options(orvex_options INTERFACE -Wall -Wextra -fno-fast-math)
target_include_directories(orvex_options INTERFACE ${ORVEX_ROOT})
# lld links the large sanitizer and debug-info programs several times faster than the default linker.
option(ORVEX_LLD "Link with lld when the compiler can use it" ON)
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORVEX_HAVE_LLD)
if(ORVEX_LLD AND ORVEX_HAVE_LLD)
  target_link_options(orvex_options INTERFACE -fuse-ld=lld)
endif()
if(ORVEX_SANITIZE)
  # Line tables are all the sanitizers' reports need; full debug info only slows the build.
  target_compile_options(orvex_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -g1)
  # Position-dependent test programs: a PIE carries a dynamic relocation for every sanitizer
  # record (about a third of each test program's size, on a small disk, times fifty programs).
  target_link_options(orvex_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()
if(ORVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVEX_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # A fuzzer sees only what is instrumented and finds only what a sanitizer reports: every
  # project library gets coverage feedback and ASan+UBSan, optimised enough to run fast. The -O1
  # comes after the build type's flags, so it holds in every configuration.
  target_compile_options(orvex_options INTERFACE -fsanitize=address,undefined,fuzzer-no-link
    -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -gline-tables-only)
  target_link_options(orvex_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled headers: the standard library (and GoogleTest for test programs) is parsed once per
# build folder and the result reused by every target, instead of once per source file. Off in the
# fuzz build, whose targets add their own sanitizer flags. ORVEX_PCH=OFF checks that every file
# still includes what it uses.
if(ORVEX_FUZZ)
  set(orvex_pch_default OFF)
else()
  set(orvex_pch_default ON)
endif()
option(ORVEX_PCH "Precompile the standard library and GoogleTest headers once for all targets" ${orvex_pch_default})
set(ORVEX_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <exception> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <span> <sstream> <stdexcept> <string> <string_view> <type_traits> <unordered_map> <unordered_set>
  <utility> <variant> <vector>)
# orvex_cxx_only(<var> <header>...): the headers as C++-only entries, so a C file never gets them.
function(orvex_cxx_only var)
  set(entries)
  foreach(header IN LISTS ARGN)
    list(APPEND entries "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  set(${var} ${entries} PARENT_SCOPE)
endfunction()
if(ORVEX_PCH)
  orvex_cxx_only(orvex_pch_lib_headers ${ORVEX_PCH_HEADERS})
  orvex_cxx_only(orvex_pch_test_headers ${ORVEX_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  # Every library and fuzz target reuses this one; every test program the next one. Both are object
  # libraries of one empty file with the same flags as the targets that reuse them.
  add_library(orvex_pch_lib OBJECT ${ORVEX_ROOT}/cmake/pch.cpp)
  target_link_libraries(orvex_pch_lib PRIVATE orvex_options)
  target_precompile_headers(orvex_pch_lib PRIVATE ${orvex_pch_lib_headers})
  if(ORVEX_TESTS)
    add_library(orvex_pch_test OBJECT ${ORVEX_ROOT}/cmake/pch.cpp)
    target_link_libraries(orvex_pch_test PRIVATE orvex_options GTest::gtest GTest::gmock)
    target_precompile_headers(orvex_pch_test PRIVATE ${orvex_pch_test_headers})
  endif()
endif()

# orvex_reuse_pch(<target> <donor>): compiles <target> against the donor's precompiled headers.
function(orvex_reuse_pch name donor)
  if(ORVEX_PCH)
    set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${donor})
  endif()
endfunction()

# Unity builds: the sources of the targets below compiled in batches of ORVEX_UNITY_BATCH files,
# so the templates and inline functions they share are compiled once per batch instead of once
# per file. Several times faster for a cold build (CI turns it on); off by default, since a change
# then recompiles its whole batch. The files of a listed target share one translation unit, so
# their file-local helpers need distinct names; a target joins the list once it builds that way.
option(ORVEX_UNITY "Compile the listed targets' sources in batches (faster cold builds)" OFF)
set(ORVEX_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")
set(ORVEX_UNITY_TARGETS
  engine_math engine_assets engine_media engine_ui tween_lib
  orvex_data orvex_data_bind orvex_assets orvex_tween orvex_net orvex_sdk orvex_ui_views orvex_ui_controls
  orvex_locale orvex_game_mapdata orvex_game_particles orvex_app
  orvex_game_effects
  test_engine_base test_engine_core test_engine_media test_engine_ui test_orvex_ui_controls
  test_orvex_game_mapdata test_script test_orvex_ui_views test_orvex_assets test_orvex_locale test_orvex_data
  test_engine_render test_orvex_game_particles test_orvex_game_effects test_engine_assets)

function(orvex_unity name)
  if(ORVEX_UNITY AND name IN_LIST ORVEX_UNITY_TARGETS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVEX_UNITY_BATCH})
  endif()
endfunction()

# What the sanitizers report and how, the same for unit tests and corpus replays.
set(ORVEX_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# orvex_library(<target> SOURCES ... [DEPS ...])
function(orvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC orvex_options ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ORVEX_LIBRARIES ${name})
  orvex_reuse_pch(${name} orvex_pch_lib)
  orvex_unity(${name})
endfunction()

# orvex_test(<target> SOURCES ... [DEPS ...]): one GoogleTest executable per module, run by ctest
# from the source folder of the test so fixtures can be found relative to it.
function(orvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvex_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  orvex_reuse_pch(${name} orvex_pch_test)
  orvex_unity(${name})
  target_compile_definitions(${name} PRIVATE ORVEX_SOURCE_DIR="${ORVEX_ROOT}"
    ORVEX_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}" ORVEX_SHARED_DATA="${ORVEX_SHARED_DATA}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ORVEX_TEST_ENVIRONMENT}")
endfunction()

# orvex_fuzz(<target> SOURCES ... [DEPS ...] [CORPUS dir]): a libFuzzer target with clang and
# ORVEX_FUZZ (listed in the build folder's fuzz-targets.txt for tools/scripts/fuzz.sh); otherwise the same entry point is linked with a replay driver and every file of the
# seed corpus runs as a ctest test, so the targets build and stay crash-free in every test run.
function(orvex_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvex_options ${ARG_DEPS})
  orvex_reuse_pch(${name} orvex_pch_lib)
  if(ORVEX_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus ${ARG_CORPUS})
    if(NOT corpus)
      set(corpus ${ORVEX_ROOT}/fuzz/corpus/${name})
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVEX_FUZZ_TARGETS "${name}=$<TARGET_FILE:${name}>=${corpus}")
  else()
    target_sources(${name} PRIVATE ${ORVEX_ROOT}/fuzz/support/replay_main.cpp)
    if(ORVEX_TESTS)
      set(corpus ${ARG_CORPUS})
      if(NOT corpus)
        set(corpus ${ORVEX_ROOT}/fuzz/corpus/${name})
      endif()
      add_test(NAME ${name}_replay COMMAND ${name} ${corpus})
      set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT "${ORVEX_TEST_ENVIRONMENT}")
    endif()
  endif()
endfunction()

# orvex_bench(<target> SOURCES ... [DEPS ...])
function(orvex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvex_options ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE ORVEX_SHARED_DATA="${ORVEX_SHARED_DATA}")
endfunction()

# orvex_add_module_folders(): from bench/ or fuzz/, adds the folder of every module in
# ORVEX_MODULES that has a CMakeLists.txt, so both mirror tests/ (bench/engine/assets beside
# tests/engine/assets). A CMakeLists.txt outside that layout would quietly build nothing, so it
# stops the configure instead.
function(orvex_add_module_folders)
  set(added)
  foreach(module IN LISTS ORVEX_MODULES)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/CMakeLists.txt)
      add_subdirectory(${module})
      list(APPEND added ${module})
    endif()
  endforeach()
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    set(inside FALSE)
    foreach(module IN LISTS added)
      string(FIND "${dir}/" "${module}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is not the folder of a module: "
        "put it under the path of the module it measures, as in tests/ (ORVEX_MODULES).")
    endif()
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/LinkChecks.cmake)
