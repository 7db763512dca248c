# Cross-compiles the project into native 32-bit Windows programs with Debian's
# MinGW-w64 (g++-mingw-w64-i686-posix) and runs them under 32-bit Wine
# (wine32) (cmake/mingw-w64-common.cmake).
#
#   cmake -S . -B build-windows-i686 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SENDARA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
