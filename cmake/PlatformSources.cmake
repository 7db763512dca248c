# sendara_platform_sources(<variable> <glob>...)
# The files matching the globs, less those written for the other platform:
# FooLinux.cpp (and FooLinux_test.cpp) build only on Linux, FooWindows.cpp
# (and FooWindows_test.cpp) only on Windows. Both implement the one Foo.h.
function(sendara_platform_sources variable)
    file(GLOB files CONFIGURE_DEPENDS ${ARGN})
    if(WIN32)
        list(FILTER files EXCLUDE REGEX "Linux(_test)?\\.cpp$")
    else()
        list(FILTER files EXCLUDE REGEX "Windows(_test)?\\.cpp$")
    endif()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()
