#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest; then the core tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded ones under ThreadSanitizer; then
# each fuzz target briefly; then the Windows legs: the core cross-built with mingw-w64 for 64-bit and
# 32-bit Windows and its tests under the Wine of each width, the serial ones against the Linux
# build's simulated register.
# Every build treats a warning as an error (VELIOR_WERROR).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DVELIOR_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIOR_BENCH=OFF >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The programs as the README builds its package (Release), whose optimiser warns where the others do not.
cmake -S . -B build-release -G Ninja -DVELIOR_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DVELIOR_BENCH=OFF >/dev/null
cmake --build build-release -j "$jobs" --target velior velior-cli

cmake -S . -B build-sanitize -G Ninja -DVELIOR_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DVELIOR_SANITIZE=ON -DVELIOR_GUI=OFF -DVELIOR_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L core

# The threaded parts under ThreadSanitizer: only the tests labelled as threaded are built (the target
# velior_threaded_tests gathers them, tests/CMakeLists.txt). Any report fails the test.
cmake -S . -B build-tsan -G Ninja -DVELIOR_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIOR_TSAN=ON -DVELIOR_GUI=OFF -DVELIOR_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target velior_threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads

# Every parser of outside input under libFuzzer (clang, ASan and UBSan): each target a fixed number
# of runs from its seeds (ctest -L fuzz); any finding fails. scripts/fuzz.sh runs them long.
cmake -S . -B build-fuzz -G Ninja -DVELIOR_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DVELIOR_FUZZ=ON -DVELIOR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target velior_fuzz_targets
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz

./scripts/test-windows.sh build
