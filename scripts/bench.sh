#!/usr/bin/env bash
# Builds (Release) and runs every benchmark; each prints its figures and the budget it is held to.
# The exchange and the velior-cli.exe write under Wine need the Windows programs (cross-built in
# build-win-bench) and a Wine prefix of their own, made here for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELIOR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)"

cmake -S . -B build-win-bench -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELIOR_GUI=OFF -DVELIOR_BENCH=ON >/dev/null
cmake --build build-win-bench -j "$(nproc)" --target exchange_wine_client velior-cli
source tests/support/wine/wine_prefix.sh
velior_wine_start "$PWD/build-win-bench/wine/prefix" "$PWD/build-win-bench/wine/ports" 1
trap velior_wine_stop EXIT
export VELIOR_WINE_CLIENT=$PWD/build-win-bench/bench/link/exchange_wine_client.exe \
  VELIOR_WINE_CLI=$PWD/build-win-bench/src/cli/velior-cli.exe VELIOR_WINE_PORT=COM1 \
  VELIOR_WINE_LINK=$VELIOR_WINE_LINKS/com1 \
  VELIOR_MODEM_LINES=$PWD/build-bench/tests/support/wine/libvelior_modem_lines.so

status=0
for bench in $(find build-bench/bench -type f -executable -name '*bench*' | sort); do
  echo "== ${bench#build-bench/}"
  "$bench" "$@" || status=1
done
exit $status
