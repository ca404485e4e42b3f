#!/usr/bin/env bash
# Builds (Release) and runs every benchmark; each prints its figures and the budget it is held to.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)"
status=0
for bench in $(find build-bench/bench -type f -executable -name '*bench*' | sort); do
  echo "== ${bench#build-bench/}"
  "$bench" "$@" || status=1
done
exit $status
