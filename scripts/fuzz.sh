#!/usr/bin/env bash
# Runs every fuzz target long, one at a time: scripts/fuzz.sh [SECONDS] (each, 300 by default).
# Builds them in build-fuzz (clang, libFuzzer, ASan and UBSan). What a target finds new stays in
# build-fuzz/fuzz/corpus/<target>; a finding is written to build-fuzz/fuzz/findings/<target>/ and
# ends this script with a failure once every target has run. Runs at a low priority.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
./scripts/install-deps.sh

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVELIOR_FUZZ=ON -DVELIOR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target velior_fuzz_targets

failed=()
for program in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$program" _fuzz)
  corpus=build-fuzz/fuzz/corpus/$name findings=build-fuzz/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  echo "== $name: $seconds s" >&2
  if ! QT_QPA_PLATFORM=offscreen nice -n 10 "$program" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "tests/data/fuzz/$name" 2>"build-fuzz/fuzz/$name.log"; then
    failed+=("$name")
  fi
  # The last status line: runs, coverage (cov: edges, ft: features), corpus.
  grep -E '^#[0-9]+' "build-fuzz/fuzz/$name.log" | tail -1 >&2 || true
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Находки: ${failed[*]} (см. build-fuzz/fuzz/findings/)" >&2
  exit 1
fi
