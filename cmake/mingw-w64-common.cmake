# What both Windows toolchains share, given CMAKE_SYSTEM_PROCESSOR and
# SENDARA_MINGW_TRIPLET: Debian's MinGW-w64 -posix compilers (whose C++
# runtime has std::thread), the target's own zlib (libz-mingw-w64-dev) and
# libdeflate (built from Debian's source by scripts/install-deps.sh), and Wine
# to run the programs, so CTest can run the Windows test programs on Linux.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${SENDARA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SENDARA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SENDARA_MINGW_TRIPLET}-windres)

# Only the target's own headers and libraries.
set(SENDARA_MINGW_LIBRARIES /opt/sendara-mingw/${SENDARA_MINGW_TRIPLET} CACHE PATH
    "Libraries built for the target by scripts/install-deps.sh (libdeflate)")
set(CMAKE_FIND_ROOT_PATH /usr/${SENDARA_MINGW_TRIPLET} ${SENDARA_MINGW_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static libraries and a static runtime: the .exe files need no DLL beside
# them.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Every Windows program of a build runs under Wine with that build's own Wine
# prefix (made on first use), or another build's (the tests' other prefixes
# are named after it); wine-run.sh takes the 32- or 64-bit loader that the
# program needs.
set(SENDARA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH
    "The Wine prefix the Windows programs run in (a 64-bit one)")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${SENDARA_WINE_PREFIX})
