#!/usr/bin/env bash
# Sets up, builds and runs the demo (scripts/demo.sh): the window over a simulated register when a
# display is present, else a write of the sample logo from the command line. --cli forces the latter.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec ./scripts/demo.sh build "$@"
