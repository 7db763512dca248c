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
#                          [DESKTOP])
# Builds one GoogleTest program; a source named test_main.cpp supplies main(),
# otherwise GoogleTest's own main is linked. Every test runs on Qt's offscreen
# platform with a time limit. Under Wine a LAUNCHER command, when given, runs
# the emulator and the program as its arguments (to start a service first).
# DESKTOP marks a program that shows windows and looks at focus and activation:
# under Wine those belong to the whole desktop, which another program's window
# would take over, so such programs never run beside one another.
function(sendara_add_test_program name)
    cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;LIBS;LAUNCHER" ${ARGN})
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
    if(has_main)
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARG_LIBS})
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
    endif()
    if(CMAKE_CROSSCOMPILING OR SENDARA_SANITIZE)
        # Under Wine every process start costs about a second, and under the
        # sanitizers about 0.4 s (half of it the leak check at exit), far more
        # than most tests: there a program runs whole, split in two shards for
        # a parallel CTest, not once per test; its output names each test that
        # fails. The normal build still runs every test in a process of its own.
        set(command ${name})
        set(environment)
        if(ARG_LAUNCHER)
            set(command ${ARG_LAUNCHER} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
        endif()
        if(NOT CMAKE_CROSSCOMPILING)
            set(environment "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;")
        endif()
        foreach(shard 0 1)
            add_test(NAME ${name}.shard${shard} COMMAND ${command})
            set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT 1200
                ENVIRONMENT "${environment}GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${shard}")
            if(ARG_DESKTOP)
                set_tests_properties(${name}.shard${shard} PROPERTIES RESOURCE_LOCK wine_desktop)
            endif()
        endforeach()
    else()
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES TIMEOUT 300
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
    endif()
endfunction()

# A test program for one folder of tests/: every .cpp in the folder (and in its
# support/ subfolder), linked with the shared helpers of tests/common. Programs that drive widgets list QT in their arguments and
# get a main() that makes the QApplication first.
function(sendara_add_area_tests name)
    cmake_parse_arguments(ARG "QT;DESKTOP" "" "LIBS;LAUNCHER" ${ARGN})
    sendara_platform_sources(sources
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
    list(APPEND ARG_LIBS sendara_test_support)
    if(ARG_QT)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/QtTestMain/test_main.cpp)
        list(APPEND ARG_LIBS Qt6::Widgets Qt6::Test)
    endif()
    set(desktop)
    if(ARG_DESKTOP)
        set(desktop DESKTOP)
    endif()
    sendara_add_test_program(${name} SOURCES ${sources} LIBS ${ARG_LIBS}
                             LAUNCHER ${ARG_LAUNCHER} ${desktop})
endfunction()
