# The target OS is 32-bit x86, so what runs there (os/ and the stand-in of the OS it calls,
# outside/targetos) is also built and tested with -m32. The host build drives that as a build
# of its own in <build>/m32 (VELMORA_TARGET32), whose tests join the host's CTest run under
# the label m32 with names starting "m32:". The engine stays 64-bit: it never runs on the target.
#
# Only Debian's multilib compilers are needed: the 32-bit build takes nothing from the host's
# libraries but the public SDL headers, and builds GoogleTest from the Debian source package.
# A target that links a host library (the game's input module links libSDL itself) exists only
# where that library can be found: guard it with `if(TARGET PkgConfig::SDL)`; its test suite
# then drops out of the 32-bit build by itself (see velmora_test).

set(VELMORA_TARGET32_DIR ${CMAKE_BINARY_DIR}/m32)

# Host side: builds the 32-bit tree with every host build and lists its tests in the host's CTest.
function(velmora_add_target32_build)
    include(ExternalProject)
    set(args
        -DVELMORA_TARGET32=ON
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
        -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DVELMORA_CORPORA_DIR=${VELMORA_CORPORA_DIR})
    foreach(var IN ITEMS CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER VELMORA_WERROR)
        if(DEFINED ${var})
            list(APPEND args -D${var}=${${var}})
        endif()
    endforeach()
    ExternalProject_Add(velmora-target32
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${VELMORA_TARGET32_DIR}
        CMAKE_GENERATOR ${CMAKE_GENERATOR}
        CMAKE_ARGS ${args}
        # A small tree: four jobs keep it from crowding out the host build running beside it.
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j 4
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")

    # The 32-bit suites list their cases when they are built; CTest reads those lists here. A
    # tree that was never built shows as one failing test rather than as no tests at all.
    set(list_file ${CMAKE_BINARY_DIR}/Target32Tests.cmake)
    file(WRITE ${list_file}
        "file(GLOB_RECURSE suites \"${VELMORA_TARGET32_DIR}/tests/*_include.cmake\")\n"
        "foreach(suite IN LISTS suites)\n"
        "    include(\"\${suite}\")\n"
        "endforeach()\n"
        "if(NOT suites)\n"
        "    add_test(m32:NOT_BUILT sh -c \"echo 'The 32-bit tree in ${VELMORA_TARGET32_DIR} "
        "has not been built: build the target velmora-target32'; exit 1\")\n"
        "    set_tests_properties(m32:NOT_BUILT PROPERTIES LABELS m32)\n"
        "endif()\n")
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${list_file})
endfunction()

# A kernel without 32-bit support (as on the build machines) cannot start a 32-bit program:
# the tests then run under user-mode emulation, which the test discovery uses too.
function(velmora_target32_runner)
    set(probe ${CMAKE_BINARY_DIR}/probe32/main.c)
    file(WRITE ${probe} "int main(void) { return sizeof(void*) == 4 ? 0 : 1; }\n")
    try_run(runs compiles ${CMAKE_BINARY_DIR}/probe32 ${probe})
    if(NOT compiles)
        message(FATAL_ERROR "The 32-bit build needs a compiler for -m32 "
                            "(Debian gcc-multilib, g++-multilib; scripts/install-deps)")
    endif()
    if(runs EQUAL 0)
        return()
    endif()
    find_program(VELMORA_QEMU_I386 qemu-i386)
    if(NOT VELMORA_QEMU_I386)
        message(FATAL_ERROR "This kernel cannot run 32-bit programs, and qemu-i386 is missing "
                            "(Debian qemu-user; scripts/install-deps)")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_QEMU_I386} PARENT_SCOPE)
endfunction()

# 32-bit side: GoogleTest from source, then every os/ folder, outside/targetos and their tests.
function(velmora_target32_build)
    set(googletest /usr/src/googletest)
    if(NOT EXISTS ${googletest}/CMakeLists.txt)
        message(FATAL_ERROR "The 32-bit build needs GoogleTest's sources in ${googletest} "
                            "(Debian package googletest; scripts/install-deps installs it)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${googletest} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
        set_property(TARGET ${lib} PROPERTY COMPILE_OPTIONS -w) # not our code to warn about
    endforeach()

    velmora_target32_runner()
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        # Emulation makes every case dear: a test that repeats random cases by the thousand
        # runs fewer of them here, and all of them in the host build (VELMORA_EMULATED).
        add_compile_definitions(VELMORA_EMULATED=1)
    endif()
    add_subdirectory(${CMAKE_SOURCE_DIR}/outside/targetos)
    file(GLOB os_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/os/*/CMakeLists.txt)
    file(GLOB_RECURSE test_lists CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/tests/os/*/CMakeLists.txt
         ${CMAKE_SOURCE_DIR}/tests/outside/targetos/CMakeLists.txt)
    foreach(list IN LISTS os_lists test_lists)
        get_filename_component(dir ${list} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()
