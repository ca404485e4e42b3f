#!/usr/bin/env bash
# Sets up, builds and runs the demo: the simulated register on a pseudo-terminal.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/src/cli/velior-cli simulate "$@"
