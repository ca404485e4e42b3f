#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest; then the core tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the Windows leg: the core cross-built with
# mingw-w64 and its tests under Wine, the serial ones against the Linux build's simulated register.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELIOR_SANITIZE=ON -DVELIOR_GUI=OFF -DVELIOR_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L core

./scripts/test-windows.sh build
