include(GoogleTest)

set(VELMORA_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)
# The 32-bit build reads the host build's corpora.
if(NOT DEFINED VELMORA_CORPORA_DIR)
    set(VELMORA_CORPORA_DIR ${CMAKE_BINARY_DIR}/corpora)
endif()

# Sets <out> to whether every library of a test, fuzz or benchmark program is built here, so a
# program whose library is absent from this build is left out with a note.
function(velmora_libs_present name out)
    foreach(lib IN LISTS ARGN)
        if(NOT TARGET ${lib})
            message(STATUS "${name}: ${lib} is not built here, left out")
            set(${out} FALSE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} TRUE PARENT_SCOPE)
endfunction()

# Sets <out> to every .cpp of this folder and of its subfolders, but for subfolders with a
# CMakeLists.txt of their own (a test executable of their own).
function(velmora_folder_sources out)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(mine "")
    foreach(s IN LISTS all)
        get_filename_component(d ${s} DIRECTORY)
        while(NOT d STREQUAL CMAKE_CURRENT_SOURCE_DIR AND NOT EXISTS ${d}/CMakeLists.txt)
            get_filename_component(d ${d} DIRECTORY)
        endwhile()
        if(d STREQUAL CMAKE_CURRENT_SOURCE_DIR)
            list(APPEND mine ${s})
        endif()
    endforeach()
    set(${out} ${mine} PARENT_SCOPE)
endfunction()

# velmora_test(<name> LIBS <libs...> [SOURCES <files...>] [ALONE <cases...>])
# One GoogleTest executable per test folder (a subsystem's, with its area subfolders); sources
# default to every .cpp of the folder and of its subfolders without a CMakeLists.txt. ALONE names
# cases (Suite.Case) that need a process no other case has run in.
function(velmora_test name)
    cmake_parse_arguments(T "" "" "LIBS;SOURCES;ALONE" ${ARGN})
    if(NOT T_SOURCES)
        velmora_folder_sources(T_SOURCES)
    endif()
    if(NOT T_SOURCES)
        return()
    endif()
    velmora_libs_present(${name} have ${T_LIBS})
    if(NOT have)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    # Test files compile in batches of eight, so that the test framework's and the engine's
    # headers are parsed once a batch: a third of the cost of one file at a time. A file's own
    # names therefore stay apart from its neighbours' (name helpers after what they are for).
    # A file that includes ICU's headers compiles alone: an earlier file's `using namespace
    # Tessaron` would make ICU's own uses of UChar ambiguous with the engine's.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A fixture in a file's anonymous namespace is only "from another file" in a batch.
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(source IN LISTS T_SOURCES)
        file(STRINGS ${source} icu REGEX "^#include <unicode/" LIMIT_COUNT 1)
        if(icu)
            set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
    if(VELMORA_LIBFUZZER)
        # The sanitizer build optimizes for the fuzz runs; a test's own code runs once, and
        # compiles in half the time unoptimized.
        target_compile_options(${name} PRIVATE -O0)
    endif()
    target_compile_definitions(${name} PRIVATE
        VELMORA_TEST_DATA_DIR="${VELMORA_TEST_DATA_DIR}"
        VELMORA_CORPORA_DIR="${VELMORA_CORPORA_DIR}"
        VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(VELMORA_SANITIZE)
        # Each program runs whole, as one test named after it: a sanitized process's start and
        # its leak check at exit cost more than most cases, and three quarters of the suite's
        # time went to them when each case ran alone. A failure still names its cases in the
        # program's output; a case listed ALONE still gets a process of its own. The sanitizers
        # make a program some four times slower: give it room for that, on a busy machine.
        set(tests ${name})
        set(rest "")
        if(T_ALONE)
            foreach(case IN LISTS T_ALONE)
                add_test(NAME ${name}:${case} COMMAND ${name} --gtest_filter=${case})
                list(APPEND tests ${name}:${case})
            endforeach()
            list(JOIN T_ALONE ":" alone)
            set(rest --gtest_filter=-${alone})
        endif()
        add_test(NAME ${name} COMMAND ${name} ${rest})
        set_tests_properties(${tests} PROPERTIES TIMEOUT 1800)
    elseif(VELMORA_TARGET32)
        # Beside the host's cases of the same names in one CTest run (cmake/Target32.cmake).
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX m32:
                             PROPERTIES TIMEOUT 300 LABELS m32)
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    endif()
endfunction()

# velmora_fuzz(<name> LIBS <libs...> SOURCES <files...>)
# A fuzz target exports LLVMFuzzerTestOneInput, and CTest replays its seed folder
# fuzz/seeds/<name>/ (every seed must pass). Without libFuzzer the target links a replay driver
# that takes the folder; a libFuzzer binary would fuzz a folder, so it is given the seed files
# themselves, which it runs once each.
function(velmora_fuzz name)
    cmake_parse_arguments(F "" "" "LIBS;SOURCES" ${ARGN})
    velmora_libs_present(fuzz-${name} have ${F_LIBS})
    if(NOT have)
        return()
    endif()
    add_executable(fuzz-${name} ${F_SOURCES})
    target_include_directories(fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(fuzz-${name} PRIVATE ${F_LIBS})
    set(seed_dir ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
    if(VELMORA_LIBFUZZER)
        target_compile_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
        file(GLOB_RECURSE seeds CONFIGURE_DEPENDS LIST_DIRECTORIES false ${seed_dir}/*)
        list(SORT seeds)
        if(seeds)
            add_test(NAME fuzz-seeds-${name} COMMAND fuzz-${name} ${seeds})
        else()
            # Given no file at all, the binary would start fuzzing instead of failing.
            add_test(NAME fuzz-seeds-${name}
                     COMMAND sh -c "echo 'no seed inputs found in ${seed_dir}'; exit 1")
        endif()
    else()
        target_sources(fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        add_test(NAME fuzz-seeds-${name} COMMAND fuzz-${name} ${seed_dir})
    endif()
    # scripts/run-fuzzers builds the target `fuzz-targets` and runs every name on this list.
    if(NOT TARGET fuzz-targets)
        add_custom_target(fuzz-targets)
        file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
    endif()
    add_dependencies(fuzz-targets fuzz-${name})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${name}\n")
endfunction()

# velmora_bench(<name> LIBS <libs...> SOURCES <files...>)
function(velmora_bench name)
    cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
    velmora_libs_present(bench-${name} have ${B_LIBS})
    if(NOT have)
        return()
    endif()
    find_package(benchmark REQUIRED)
    add_executable(bench-${name} ${B_SOURCES})
    target_include_directories(bench-${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(bench-${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(bench-${name} PRIVATE
        VELMORA_TEST_DATA_DIR="${VELMORA_TEST_DATA_DIR}"
        VELMORA_CORPORA_DIR="${VELMORA_CORPORA_DIR}")
    set_target_properties(bench-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(benchmarks bench-${name})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt; a folder with test sources
# but no CMakeLists.txt stops the configure, so no suite is silently left unbuilt.
function(velmora_add_subfolders)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(s IN LISTS sources)
        get_filename_component(d ${s} DIRECTORY)
        while(NOT EXISTS ${d}/CMakeLists.txt AND NOT d STREQUAL CMAKE_CURRENT_SOURCE_DIR)
            get_filename_component(d ${d} DIRECTORY)
        endwhile()
        if(d STREQUAL CMAKE_CURRENT_SOURCE_DIR)
            message(FATAL_ERROR "${s} has no CMakeLists.txt in its folder or above (one velmora_test() call)")
        endif()
    endforeach()
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(l IN LISTS lists)
        get_filename_component(d ${l} DIRECTORY)
        add_subdirectory(${d})
    endforeach()
endfunction()
