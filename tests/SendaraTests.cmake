if(CMAKE_CROSSCOMPILING)
    # No GoogleTest is installed for the target: build it from Debian's sources.
    set(SENDARA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the target")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${SENDARA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

set(SENDARA_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)
set(SENDARA_SCREENS_DIR ${CMAKE_BINARY_DIR}/screens)

# sendara_add_test_program(NAME <sources...> LIBS <libs...> [LAUNCHER <command...>]
#                          [DESKTOP] [TIMEOUT <s>] [SANITIZER_TIMEOUT <s>]
#                          [WINE_TIMEOUT <s>])
# Builds one GoogleTest program; a source named test_main.cpp supplies main(),
# otherwise GoogleTest's own main is linked (on Linux). Every test runs on
# Qt's offscreen platform, in the C.UTF-8 locale, with a time limit. A
# LAUNCHER command, when given, runs the program (under Wine, the emulator
# and the program) as its arguments, to start a service or prepare a place
# first.
# Each test carries the program's name as its label (ctest -L archive_tests).
# DESKTOP marks a program that shows windows and looks at focus and activation:
# under Wine those belong to the whole desktop, which another program's window
# would take over, so such programs never run beside one another.
# The time limits, a few times what the program takes here, with room for a
# busy machine of two processors: TIMEOUT for one test of the normal build
# (default 30 s), SANITIZER_TIMEOUT for one shard of the sanitizer build
# (default 60 s; three times that under ThreadSanitizer) and WINE_TIMEOUT for
# one shard under Wine (default 120 s; scripts/test-all.sh makes the Wine
# prefixes before the tests, which takes about 30 s).
function(sendara_add_test_program name)
    cmake_parse_arguments(ARG "DESKTOP" "TIMEOUT;SANITIZER_TIMEOUT;WINE_TIMEOUT"
                          "SOURCES;LIBS;LAUNCHER" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 30)
    endif()
    if(NOT ARG_SANITIZER_TIMEOUT)
        set(ARG_SANITIZER_TIMEOUT 60)
    endif()
    if(NOT ARG_WINE_TIMEOUT)
        set(ARG_WINE_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(NOT WIN32)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        SENDARA_TEST_DATA_DIR="${SENDARA_TEST_DATA_DIR}"
        SENDARA_SCREENS_DIR="${SENDARA_SCREENS_DIR}"
        SENDARA_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    set(has_main FALSE)
    foreach(src ${ARG_SOURCES})
        get_filename_component(base ${src} NAME)
        if(base STREQUAL "test_main.cpp")
            set(has_main TRUE)
        endif()
    endforeach()
    # On Windows main() comes from tests/common (TestMainWindows.cpp), which
    # leaves no box waiting for a person.
    if(has_main OR WIN32)
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARG_LIBS})
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
    endif()
    # The tests' file names need UTF-8, whatever the caller's locale; Wine maps
    # Unix names through it too.
    set(environment "LANG=C.UTF-8;LC_ALL=C.UTF-8")
    if(NOT CMAKE_CROSSCOMPILING)
        list(APPEND environment "QT_QPA_PLATFORM=offscreen")
    endif()
    if(CMAKE_CROSSCOMPILING OR SENDARA_SANITIZE)
        # Under Wine every process start costs about a second, and under the
        # sanitizers about 0.4 s (half of it the leak check at exit), far more
        # than most tests: there a program runs whole, split in two shards for
        # a parallel CTest, not once per test; its output names each test that
        # fails. The normal build still runs every test in a process of its own.
        set(command ${name})
        if(ARG_LAUNCHER)
            set(command ${ARG_LAUNCHER} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
        endif()
        if(CMAKE_CROSSCOMPILING)
            set(timeout ${ARG_WINE_TIMEOUT})
        elseif(SENDARA_SANITIZE STREQUAL "thread")
            math(EXPR timeout "${ARG_SANITIZER_TIMEOUT} * 3")
        else()
            set(timeout ${ARG_SANITIZER_TIMEOUT})
        endif()
        foreach(shard 0 1)
            add_test(NAME ${name}.shard${shard} COMMAND ${command})
            set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT ${timeout} LABELS ${name}
                ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${shard}")
            if(ARG_DESKTOP)
                set_tests_properties(${name}.shard${shard} PROPERTIES RESOURCE_LOCK wine_desktop)
            endif()
        endforeach()
    else()
        # gtest_discover_tests starts the program through the target's
        # emulator, for the list of its tests and for each test: the launcher's
        # place in a native build.
        if(ARG_LAUNCHER)
            set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
        endif()
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS ${name}
                       ENVIRONMENT "${environment}")
    endif()
endfunction()

# A test program for one folder of tests/: every .cpp in the folder (and in its
# support/ subfolder), linked with the shared helpers of tests/common. Programs that drive widgets list QT in their arguments and
# get a main() that makes the QApplication first.
function(sendara_add_area_tests name)
    cmake_parse_arguments(ARG "QT;DESKTOP" "TIMEOUT;SANITIZER_TIMEOUT;WINE_TIMEOUT"
                          "LIBS;LAUNCHER" ${ARGN})
    sendara_platform_sources(sources
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
    list(APPEND ARG_LIBS sendara_test_support)
    if(ARG_QT)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/QtTestMain/test_main.cpp
                            ${PROJECT_SOURCE_DIR}/tests/QtTestMain/UnansweredDialogs.cpp)
        list(APPEND ARG_LIBS Qt6::Widgets Qt6::Test)
    endif()
    set(options)
    if(ARG_DESKTOP)
        list(APPEND options DESKTOP)
    endif()
    foreach(limit TIMEOUT SANITIZER_TIMEOUT WINE_TIMEOUT)
        if(ARG_${limit})
            list(APPEND options ${limit} ${ARG_${limit}})
        endif()
    endforeach()
    sendara_add_test_program(${name} SOURCES ${sources} LIBS ${ARG_LIBS}
                             LAUNCHER ${ARG_LAUNCHER} ${options})
endfunction()
