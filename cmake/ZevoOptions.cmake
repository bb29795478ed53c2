# Compile options shared by every target of the project.

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS ON)            # -std=gnu++23
set(CMAKE_POSITION_INDEPENDENT_CODE ON) # the static libraries also go into libzevo_mf.so
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_program(ZEVO_CCACHE ccache)
if(ZEVO_CCACHE)
    # The cache takes compiles that use a precompiled header only when told
    # to overlook what it cannot check through one (time macros, defines);
    # the header is made just before its users, which must not stop that.
    set(zevo_ccache env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        "${ZEVO_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${zevo_ccache})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${zevo_ccache})
endif()

add_library(zevo_options INTERFACE)
target_compile_options(zevo_options INTERFACE -Wall -Wextra -Wpedantic)
if(ZEVO_WERROR)
    target_compile_options(zevo_options INTERFACE -Werror)
endif()
# Every include names the deliverable it comes from: "zevo-base/json/value.hpp".
target_include_directories(zevo_options INTERFACE
    "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")

# A binary records only the shared libraries it calls. The test executables
# link the program's modules with every library those can use, while most
# tests use a few: loading and relocating the ~160 others took most of the
# start of every (sanitized) test process, and each test is a process.
add_link_options(LINKER:--as-needed)

# lld links the test programs, several hundred MB each with the sanitizers,
# in about a third of the time the default linker takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZEVO_HAS_LLD)
if(ZEVO_HAS_LLD)
    add_link_options(-fuse-ld=lld)
endif()

if(ZEVO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Every sanitizer check site carries pointers (its source location, its
    # types): millions of them, which the loader would patch at the start of
    # each test process in a position-independent program. Fixed addresses
    # settle them at link time; a sanitized program is never shipped.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# The few files built on the networking library's templates or on the JSON
# drivers (the settings codecs) take minutes each to compile with the
# sanitizers at -O1. They move bytes over sockets or read and write small
# files rather than crunch numbers, so a sanitized build compiles them
# unoptimised.
# Call it in the folder whose targets list the files. A precompiled header
# built with optimisation does not serve an unoptimised compile, so these
# files read their headers themselves.
function(zevo_template_heavy_sources)
    if(ZEVO_SANITIZE)
        set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O0 SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# The libraries' files spent two to three seconds each reading the standard
# headers and fmt before their own code, more than many of them take to
# compile. Each large library reads them from a precompiled header of its
# own, built with its own flags (a precompiled header only serves compiles
# with the same code-generation options). Project headers stay out: a
# change to one would rebuild the whole library. They still took about half
# of each file's compile, read again for every file of a library that
# includes the same ones: the files are compiled six to a unit. Helpers in
# unnamed namespaces therefore need names of their own within a folder's
# library (or the file stays out of the units, zevo_unity_alone).
function(zevo_library_pch target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # In a unit a file's unnamed helpers come from an included file,
    # which the compiler would warn about as if it were a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    target_precompile_headers(${target} PRIVATE
        <algorithm> <array> <atomic> <charconv> <chrono> <cmath> <condition_variable> <cstdint>
        <cstdlib> <cstring> <expected> <filesystem> <fstream> <functional> <limits> <map> <memory>
        <mutex> <optional> <set> <span> <sstream> <string> <string_view> <system_error> <thread>
        <unordered_map> <utility> <variant> <vector> <fmt/format.h>)
endfunction()

# zevo_unity_alone(TARGET FILES...): files of TARGET's sources (relative to
# the calling folder) compiled alone, out of the library's units: the X11
# headers define Bool, Status, None and others as macros, which would break
# every file after them in a unit.
function(zevo_unity_alone target)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Most test code is glue around the libraries' calls: in the sanitized build
# it is compiled unoptimised, which takes two thirds of the time, while the
# libraries it calls keep their optimisation. Tests whose own code loops over
# pictures or samples (OPTIMIZED) keep the build's optimisation: unoptimised,
# they ran up to three times longer. Each kind has a precompiled header built
# with its flags (testing/CMakeLists.txt).
#
# The undefined-behaviour checks stay on the libraries, the tools and the
# programs the tests run, and off the tests' own code: at -O0 they doubled
# the compile time of every test file, which was half the build. The
# address checks stay on everywhere.
function(zevo_test_code_options target optimized)
    if(ZEVO_SANITIZE AND NOT optimized)
        target_compile_options(${target} PRIVATE -O0)
    endif()
    if(ZEVO_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
    endif()
endfunction()

# zevo_test_runs(TEST PROGRAM): the tests of TEST start PROGRAM, one of
# ours, which must be built before they run but not before they compile.
# A target dependency would hold back every compile of TEST until PROGRAM
# and all of its libraries are linked, at the end of the build; a file the
# link depends on lets the test's own files compile meanwhile.
function(zevo_test_runs test program)
    set_property(TARGET ${test} APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${program}>")
endfunction()

# zevo_add_test(NAME SOURCES... LIBS ... [OWN_DISPLAY] [OPTIMIZED]
# [TESTS_PER_PROCESS N | PROCESSES N] [PROPERTIES ...]) builds one GoogleTest executable
# and registers its tests with CTest. The sources reuse the tests'
# precompiled header (testing/CMakeLists.txt). OWN_DISPLAY starts each
# process on a virtual X display of its own (testing/own-display), for tests
# that grab keys, type, paint or capture the screen: they then need not run
# alone. OPTIMIZED: see zevo_test_code_options.
#
# The tests of one executable run a few to a process, not one each: a
# sanitized program of the app's size spends more than a second of the
# processor on starting and ending (its globals registered, the leak check's
# scan of its memory), which was more than many of its tests cost. CTest runs
# the executable once per share (NAME/KofN) and GoogleTest's sharding gives
# each share every N-th test; N is the count of tests in the sources divided
# by TESTS_PER_PROCESS (8 unless given), or PROCESSES where the sources'
# count is no guide (a test for each of a list of values). One test runs alone with
# GTEST_FILTER=Suite.Name in the environment, which GoogleTest reads. The
# TIMEOUT given is a test's; a share gets it for each of its tests, at most
# twenty minutes. No listing of the tests is needed, so neither the build
# nor the run starts a program to list them.
#
# A test of more than one core (PROCESSORS) starts only while that many are
# free at once. Once a run is under way every core that frees is taken at
# once by a test of one core, so such tests would wait for the run's end
# and make a long tail: they carry a COST above that of every test of one
# core (the highest is 100), so that a run without the times of an earlier
# one starts them first.
function(zevo_add_test name)
    cmake_parse_arguments(ARG "OWN_DISPLAY;OPTIMIZED" "TESTS_PER_PROCESS;PROCESSES" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zevo_options ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    # `if (c) EXPECT_EQ(...);` is safe (the test macros guard their own else)
    # and the brace rule of the formatter writes it so; the compiler's
    # warning about it would only be noise in tests.
    target_compile_options(${name} PRIVATE -Wno-dangling-else)
    if(ARG_OPTIMIZED)
        target_precompile_headers(${name} REUSE_FROM zevo-test-pch-optimized)
    else()
        target_precompile_headers(${name} REUSE_FROM zevo-test-pch)
    endif()
    zevo_test_code_options(${name} "${ARG_OPTIMIZED}")
    # Test files are compiled eight to a unit: each file alone spent more time
    # reading the framework and the project's headers than on its own tests.
    # A file whose helpers share names with another file's is kept apart
    # (SKIP_UNITY_BUILD_INCLUSION where the executable is registered). In a
    # unit the fixtures in unnamed namespaces come from included files,
    # which the compiler would warn about as if they were in headers.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    if(ARG_OWN_DISPLAY)
        # add_test starts the executable through the target's emulator.
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/testing/own-display")
    endif()

    if(NOT ARG_TESTS_PER_PROCESS)
        set(ARG_TESTS_PER_PROCESS 8)
    endif()
    set_target_properties(${name} PROPERTIES
        ZEVO_TESTS_PER_PROCESS "${ARG_TESTS_PER_PROCESS}"
        ZEVO_TEST_PROCESSES "${ARG_PROCESSES}"
        ZEVO_TEST_PROPERTIES "${ARG_PROPERTIES}")
    # Registered once the folder is read, so that the count includes the
    # test files its later target_sources calls add.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zevo_register_test_shares [[${name}]])")
endfunction()

# The CTest entries of test executable NAME: one per share of its tests.
function(zevo_register_test_shares name)
    get_target_property(per_process ${name} ZEVO_TESTS_PER_PROCESS)
    get_target_property(shares ${name} ZEVO_TEST_PROCESSES)
    get_target_property(properties ${name} ZEVO_TEST_PROPERTIES)
    get_target_property(sources ${name} SOURCES)
    get_target_property(source_dir ${name} SOURCE_DIR)
    if(NOT properties)
        set(properties "")
    endif()
    set(count 0)
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        file(STRINGS "${path}" found REGEX "^ *(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
        list(LENGTH found n)
        math(EXPR count "${count} + ${n}")
    endforeach()
    if(NOT shares)
        math(EXPR shares "(${count} + ${per_process} - 1) / ${per_process}")
    endif()
    if(shares LESS 1)
        set(shares 1)
    endif()
    set(timeout 120)
    list(FIND properties TIMEOUT at)
    if(at GREATER -1)
        math(EXPR value_at "${at} + 1")
        list(GET properties ${value_at} timeout)
        list(REMOVE_AT properties ${value_at} ${at})
    endif()
    math(EXPR per_share "(${count} + ${shares} - 1) / ${shares}")
    if(per_share LESS 2)
        set(per_share 2)
    endif()
    math(EXPR timeout "${timeout} * ${per_share}")
    if(timeout GREATER 1200)
        set(timeout 1200)
    endif()
    math(EXPR last "${shares} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(test "${name}/${number}of${shares}")
        add_test(NAME "${test}" COMMAND ${name}
            WORKING_DIRECTORY "${source_dir}/tests")
        set_tests_properties("${test}" PROPERTIES TIMEOUT ${timeout}
            ENVIRONMENT_MODIFICATION "GTEST_TOTAL_SHARDS=set:${shares};GTEST_SHARD_INDEX=set:${index}"
            ${properties})
    endforeach()
endfunction()
