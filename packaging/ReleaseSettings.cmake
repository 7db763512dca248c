# A release build reaches the real download service. Its two base URLs are
# given when the build is configured: the defaults (the demo service on
# loopback) and any other loopback address are refused, so that no school
# gets a program that signs in at 127.0.0.1.

# sendara_check_release_url(<cache variable> <what plain http would expose>)
function(sendara_check_release_url name exposed)
    set(url "${${name}}")
    # scheme://[user@]host[:port]/path/ — the program appends script and file
    # names to the base, so it ends with "/".
    if(NOT url MATCHES "^(https?)://([^/@]*@)?(\\[[^]/]*\\]|[^]/:[]+)(:[0-9]+)?/([^?#]*/)?$")
        message(FATAL_ERROR
            "${name} is \"${url}\": a release needs the service's http:// or https:// "
            "URL, ending with /. Give it with -D${name}=...")
    endif()
    set(scheme "${CMAKE_MATCH_1}")
    string(TOLOWER "${CMAKE_MATCH_3}" host)
    if(host MATCHES "^(127\\.[0-9.]*|0\\.0\\.0\\.0|localhost|.*\\.localhost|\\[::1?\\])$")
        message(FATAL_ERROR
            "${name} is \"${url}\", an address on this computer (the demo service's): "
            "a release needs the real service's URL. Give it with -D${name}=...")
    endif()
    if(scheme STREQUAL "http")
        message(WARNING
            "${name} is \"${url}\": ${exposed}. Use the service's https:// URL if it has one.")
    endif()
endfunction()

option(SENDARA_RELEASE
       "A build for schools: the service URLs must be given and may not be the demo's loopback"
       OFF)
if(SENDARA_RELEASE)
    # The sign-in sends the school's password in its query.
    sendara_check_release_url(SENDARA_SERVICE_BASE_URL
        "the school's password would cross the network unencrypted")
    sendara_check_release_url(SENDARA_PACKAGE_BASE_URL
        "anyone on the way could change the program that is installed")
endif()

# What schools run gets Debian's hardening: a stack guard, checked string and
# memory calls (which need the optimiser) and a read-only relocation table.
if(SENDARA_RELEASE AND NOT WIN32)
    add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
