# sendara_platform_sources(<variable> <glob>...)
# The files matching the globs, less those written for the other platform.
# A file that serves one platform only says which at the end of its name,
# headers and tests included: FooLinux.cpp, FooLinux.h and FooLinux_test.cpp
# build only on Linux; FooWindows.cpp, FooWindows.h and FooWindows_test.cpp
# only on Windows. Beside a shared Foo.h the two implement it; a FooWindows.h
# is a declaration that only the Windows files use. Every folder's
# CMakeLists.txt gathers its sources through this one function.
function(sendara_platform_sources variable)
    file(GLOB files CONFIGURE_DEPENDS ${ARGN})
    if(WIN32)
        list(FILTER files EXCLUDE REGEX "Linux(_test)?\\.(cpp|h)$")
    else()
        list(FILTER files EXCLUDE REGEX "Windows(_test)?\\.(cpp|h)$")
    endif()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()
