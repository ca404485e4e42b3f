#!/usr/bin/env bash
# The Windows legs of the tests: cross-builds the core with mingw-w64 for 64-bit Windows (build-win)
# and 32-bit Windows (build-win32) and runs each build's tests under the Wine of its width, in a
# Wine prefix made for the run. The serial tests use the simulated register and the modem-line
# library (64-bit for wine64, 32-bit for wine32) of the Linux build named by the first argument
# (default: build), already built.
#   scripts/test-windows.sh [LINUX_BUILD] [64|32]    (no width: both)
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$(realpath "${1:-build}")
widths=${2:-64 32}
jobs=$(nproc)
source tests/support/wine/wine_prefix.sh

# windows_leg BITS BUILD TOOLCHAIN MODEM_LINES
windows_leg() {
  local bits=$1 build=$2 toolchain=$3 modem_lines=$4 com_ports
  echo "== Windows, $bits-bit: $build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIOR_WERROR=ON \
    -DVELIOR_BENCH=OFF -DVELIOR_SIMULATOR="$linux_build/src/cli/velior-cli" -DVELIOR_MODEM_LINES="$modem_lines" >/dev/null
  cmake --build "$build" -j "$jobs"

  # The COM ports of the prefix: VELIOR_WINE_COM_PORTS, set in tests/CMakeLists.txt, which hands them out.
  com_ports=$(sed -n 's/^VELIOR_WINE_COM_PORTS:STRING=//p' "$build/CMakeCache.txt")
  velior_wine_start "$PWD/$build/wine/prefix" "$PWD/$build/wine/ports" "$com_ports" "$bits"
  trap velior_wine_stop EXIT
  # A failed test gets two more runs: under load Wine's own edit control now and then crashes a
  # window test as it is set up (SetWindowText in WM_INITDIALOG reaches ScriptString_pSize without
  # a script cache: a read at 0x70 in gdi32), and the foreground a window test's focus needs can go
  # to another test's window for a moment; a fault of ours fails all three runs.
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:3
  velior_wine_stop
  trap - EXIT
}

for bits in $widths; do
  case $bits in
    64) windows_leg 64 build-win cmake/mingw-w64-x86_64.cmake "$linux_build/tests/support/wine/libvelior_modem_lines.so" ;;
    32) windows_leg 32 build-win32 cmake/mingw-w64-i686.cmake "$linux_build/tests/support/wine/libvelior_modem_lines_32.so" ;;
    *) echo "usage: scripts/test-windows.sh [LINUX_BUILD] [64|32]" >&2; exit 2 ;;
  esac
done
