#!/usr/bin/env bash
# The README's rollout on Linux, its commands as they stand: the machine's Velior.conf of "Installing
# on Windows" (in a folder $XDG_CONFIG_DIRS names, with its journal folder moved into the test's
# own) and the daily line of "Rolling a logo out to many tills", run twice against the simulated
# register on COM1: the first run writes, the second ends "unchanged" with the keys of the README's
# JSON example.
#   readme_rollout_test.sh VELIOR_CLI README PICTURE
set -euo pipefail
cli=$1 readme=$2 picture=$3
blocks="python3 $(dirname "$0")/../support/readme_blocks.py"
source "$(dirname "$0")/../support/end_processes.sh"

work=$(mktemp -d)
register=
cleanup() {
  [ -z "$register" ] || velior_end_process_tree "$register"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "readme_rollout_test.sh: $*" >&2
  exit 1
}

mkdir -p "$work/xdg/Velior" "$work/bin"
$blocks "$readme" "Installing on Windows" ini | sed "s|/var/lib/velior/journal|$work/journal|" >"$work/xdg/Velior/Velior.conf"
grep -q '^Speed=9600$' "$work/xdg/Velior/Velior.conf" || fail "the README's Velior.conf changed: look at this test"
ln -s "$(realpath "$cli")" "$work/bin/velior-cli"
# The register the README's values lead to: number 01, answering at 9600 only.
"$cli" simulate --ecr 01 --speed 9600 --link "$work/com1" >"$work/register.log" 2>&1 &
register=$!
for _ in $(seq 200); do [ -e "$work/com1" ] && break; sleep 0.05; done
[ -e "$work/com1" ] || fail "the simulated register did not start"

daily=$($blocks "$readme" "Rolling a logo out to many tills" sh | sed "s|/srv/logos/logo.png|$picture|")
run() {
  env PATH="$work/bin:$PATH" XDG_CONFIG_DIRS="$work/xdg" XDG_STATE_HOME="$work/state" VELIOR_COM1="$work/com1" \
    bash -c "$daily" 2>>"$work/stderr"
}
first=$(run) || fail "the first run failed: $first $(cat "$work/stderr")"
second=$(run) || fail "the second run failed: $second $(cat "$work/stderr")"
example=$($blocks "$readme" "Rolling a logo out to many tills" json)

python3 - "$first" "$second" "$example" <<'PY' || fail "the results are not as the README says"
import json, sys
first, second, example = (json.loads(text) for text in sys.argv[1:4])
assert first["outcome"] == "succeeded" and first["exit"] == 0, first
assert second["outcome"] == "unchanged" and second["exit"] == 0, second
assert (first["port"], first["speed"], first["ecr"]) == ("COM1", 9600, "01"), first
assert set(second) == set(example), (sorted(second), sorted(example))
assert second["message"].split("(")[0] == example["message"].split("(")[0], second["message"]
PY
[ -s "$work/journal/history.csv" ] || fail "no history.csv in the README's journal folder"
grep -q "ЭККА уже хранит этот логотип" "$work/stderr" || fail "the second run did not say so"
