find_package(GTest REQUIRED)
include(GoogleTest)

set(SENDARA_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)
# The shared corpus of other readers' archives lies beside the repository.
get_filename_component(SENDARA_CORPUS_DIR ${PROJECT_SOURCE_DIR}/../shared/corpus ABSOLUTE)
set(SENDARA_SCREENS_DIR ${CMAKE_BINARY_DIR}/screens)

# Drops from a list of sources those meant for the other platform: files
# named ...Linux.cpp build on Linux only, ...Windows.cpp on Windows only.
macro(sendara_keep_platform_sources list)
    if(WIN32)
        list(FILTER ${list} EXCLUDE REGEX "Linux\\.cpp$")
    else()
        list(FILTER ${list} EXCLUDE REGEX "Windows\\.cpp$")
    endif()
endmacro()

# sendara_add_test_program(NAME <sources...> LIBS <libs...>)
# Builds one GoogleTest program; a source named test_main.cpp supplies main(),
# otherwise GoogleTest's own main is linked. Every test runs on Qt's offscreen
# platform with a time limit.
function(sendara_add_test_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        SENDARA_TEST_DATA_DIR="${SENDARA_TEST_DATA_DIR}"
        SENDARA_CORPUS_DIR="${SENDARA_CORPUS_DIR}"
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
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()

# A test program for one folder of tests/: every .cpp in the folder (and in its
# support/ subfolder), linked with the shared helpers of tests/common. Programs that drive widgets list QT in their arguments and
# get a main() that makes the QApplication first.
function(sendara_add_area_tests name)
    cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
    sendara_keep_platform_sources(sources)
    if(NOT sources)
        return()
    endif()
    if(TARGET sendara_test_support)
        list(APPEND ARG_LIBS sendara_test_support)
    endif()
    if(ARG_QT)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/QtTestMain/test_main.cpp)
        list(APPEND ARG_LIBS Qt6::Widgets Qt6::Test)
    endif()
    sendara_add_test_program(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
endfunction()
