#!/usr/bin/env bash
# The Windows leg of the tests: cross-builds the core with mingw-w64 (build-win) and runs its tests
# under Wine, in a Wine prefix made for this run. The serial tests use the simulated register and the
# modem-line library of the Linux build named by the first argument (default: build), already built.
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$(realpath "${1:-build}")
jobs=$(nproc)

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIOR_WERROR=ON \
  -DVELIOR_BENCH=OFF -DVELIOR_SIMULATOR="$linux_build/src/cli/velior-cli" \
  -DVELIOR_MODEM_LINES="$linux_build/tests/support/wine/libvelior_modem_lines.so" >/dev/null
cmake --build build-win -j "$jobs"

# The COM ports of the prefix: VELIOR_WINE_COM_PORTS, set in tests/CMakeLists.txt, which hands them out.
com_ports=$(sed -n 's/^VELIOR_WINE_COM_PORTS:STRING=//p' build-win/CMakeCache.txt)
source tests/support/wine/wine_prefix.sh
velior_wine_start "$PWD/build-win/wine/prefix" "$PWD/build-win/wine/ports" "$com_ports"
trap velior_wine_stop EXIT
# A failed test gets two more runs: under load Wine's own edit control now and then crashes a window
# test as it is set up (SetWindowText in WM_INITDIALOG reaches ScriptString_pSize without a script
# cache: a read at 0x70 in gdi32), and the foreground a window test's focus needs can go to another
# test's window for a moment; a fault of ours fails all three runs.
ctest --test-dir build-win --output-on-failure -j "$jobs" --repeat until-pass:3
