#!/usr/bin/env bash
# The sources follow the tree's .clang-format: each C++ file of src/, tests/, bench/, fuzz/ and res/ as
# clang-format would write it. Names the files that differ; `clang-format-14 -i FILE` mends one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0
while IFS= read -r -d '' file; do
  if ! clang-format-14 --dry-run -Werror "$file" 2>/dev/null; then
    echo "not formatted: $file" >&2
    status=1
  fi
done < <(find src tests bench fuzz res \( -name '*.cpp' -o -name '*.h' \) -print0 | LC_ALL=C sort -z)
exit $status
