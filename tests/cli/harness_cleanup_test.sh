#!/usr/bin/env bash
# The harnesses of velior-cli.exe under Wine (confirm_under_wine.sh, stop_under_wine.sh) end what
# they started when a check fails: here "Wine" is a program that never says anything, so each fails
# waiting for it, and that program must be gone once the harness has ended. One left running would
# keep Wine's desktop process alive, and CTest waiting on the output it holds.
#   harness_cleanup_test.sh HARNESS_FOLDER
set -euo pipefail
harnesses=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\necho $$ >"%s/$(basename "$VELIOR_FAKE_NAME")"\nexec sleep 300\n' "$work" >"$work/silent"
chmod +x "$work/silent"

failures=0
running() { [ -e "/proc/$1" ] && ! grep -q '^[^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
for harness in confirm_under_wine stop_under_wine; do
  VELIOR_FAKE_NAME=$harness VELIOR_TEST_COM=COM1 VELIOR_REGISTER_LOG=/dev/null \
    "$harnesses/$harness.sh" "$work/silent" velior-cli.exe >"$work/$harness.out" 2>&1 &
done
wait || true
for harness in confirm_under_wine stop_under_wine; do
  if ! grep -q "^$harness.sh: " "$work/$harness.out"; then
    echo "FAILED: $harness.sh did not fail as it should: $(cat "$work/$harness.out")" >&2
    failures=$((failures + 1))
  elif [ ! -s "$work/$harness" ]; then
    echo "FAILED: $harness.sh never started the program" >&2
    failures=$((failures + 1))
  elif running "$(cat "$work/$harness")"; then
    echo "FAILED: $harness.sh left the program running (pid $(cat "$work/$harness"))" >&2
    kill "$(cat "$work/$harness")"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "confirm_under_wine.sh and stop_under_wine.sh leave nothing running when a check fails"
