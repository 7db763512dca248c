# Cross-compiles the project into native 64-bit Windows programs with Debian's
# MinGW-w64 (the -posix compilers, whose C++ runtime has std::thread) and runs
# them under Wine, so CTest can run the Windows test programs on Linux.
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SENDARA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SENDARA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SENDARA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SENDARA_MINGW_TRIPLET}-windres)

# Only the target's own headers and libraries (zlib from libz-mingw-w64-dev).
set(CMAKE_FIND_ROOT_PATH /usr/${SENDARA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static zlib and a static runtime: the .exe files need no DLL beside them.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Every Windows program of a build runs under wine64 with that build's own
# Wine prefix (made on first use).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
