#!/usr/bin/env bash
# Builds the Windows benchmarks (build-win-bench, Release) and runs them under Wine in a prefix of
# their own; each prints its figures and the budget it is held to.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-win-bench -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELIOR_GUI=OFF -DVELIOR_BENCH=ON >/dev/null
cmake --build build-win-bench -j "$(nproc)" --target slider_drag_win32_bench text_logo_win32_bench
source tests/support/wine/wine_prefix.sh
velior_wine_start "$PWD/build-win-bench/wine/prefix" "$PWD/build-win-bench/wine/ports" 1
trap velior_wine_stop EXIT
status=0
for bench in $(find build-win-bench/bench -type f -name '*bench*.exe' | sort); do
  echo "== ${bench#build-win-bench/}"
  "$VELIOR_WINE64" "$bench" "$@" </dev/null || status=1
done
exit $status
