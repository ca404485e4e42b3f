# Cross-builds the 32-bit Windows programs and tests with mingw-w64 (Debian's
# g++-mingw-w64-i686-posix); the tests run under the 32-bit Wine (Debian's wine32), in a 32-bit prefix.
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(mingw_triplet i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(velior_wine_loader wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
