#!/usr/bin/env bash
# The README's rollout on Windows under Wine, its commands as they stand: the "reg add" lines of
# "Rolling a logo out to many tills" set the machine's defaults in the prefix's registry (their COM1
# the register's port here), then the daily velior-cli.exe line runs twice: the first run writes,
# the second ends "unchanged". The journal folder is a machine default of the test's own, so that
# no history of another run counts. Run by with_register.sh (the register answers 01 at 9600 only),
# alone, since every velior-cli.exe of the prefix reads those defaults:
#   readme_rollout_under_wine.sh WINE VELIOR_CLI_EXE README PICTURE
set -euo pipefail
wine=$1 cli=$2 readme=$3 picture=$4
blocks="python3 $(dirname "$0")/../support/readme_blocks.py"
key='HKLM\Software\Velior'

work=$(mktemp -d)
cleanup() {
  "$wine" reg delete "$key" /f >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "readme_rollout_under_wine.sh: $*" >&2
  exit 1
}
windows_path() { echo "Z:${1//\//\\}"; }

commands=$($blocks "$readme" "Rolling a logo out to many tills" bat)
grep -q '^reg add ' <<<"$commands" || fail "no reg add lines in the README"
"$wine" reg delete "$key" /f >/dev/null 2>&1 || true
while IFS= read -r line; do
  [[ $line == "reg add "* ]] || continue
  eval "\"\$wine\" ${line//COM1/$VELIOR_TEST_COM}" >/dev/null || fail "failed: $line"
done <<<"$commands"
"$wine" reg add "$key" /v JournalFolder /t REG_SZ /d "$(windows_path "$work/journal")" /f >/dev/null

daily=$(grep '^velior-cli.exe write ' <<<"$commands") || fail "no daily velior-cli.exe line in the README"
daily=${daily/velior-cli.exe/\"\$wine\" \"\$cli\"}
daily=${daily/'\\server\logos\logo.png'/"'$(windows_path "$picture")'"}
run() { eval "$daily" 2>>"$work/stderr" | tr -d '\r' | tail -n 1; }
first=$(run)
second=$(run)
python3 - "$first" "$second" "$VELIOR_TEST_COM" <<'PY' || fail "not as the README says: $(cat "$work/stderr")"
import json, sys
first, second = (json.loads(text) for text in sys.argv[1:3])
assert first["outcome"] == "succeeded", first
assert (first["port"], first["speed"], first["ecr"]) == (sys.argv[3], 9600, "01"), first
assert second["outcome"] == "unchanged" and second["exit"] == 0, second
PY
[ -s "$work/journal/history.csv" ] || fail "no history.csv in the journal folder set for the machine"
