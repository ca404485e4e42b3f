#!/usr/bin/env bash
# The real velior.exe under Wine, driven by drive_velior_win32.exe as a user would: it chooses a
# picture, writes it into the simulated register and must report success, and the register must
# hold the logo that velior-cli previews for the same picture. velior.exe must then close cleanly.
# Run by with_register.sh, which names the port (VELIOR_TEST_COM) and the register's output:
#   velior_exe_under_wine.sh WINE VELIOR_EXE DRIVER_EXE VELIOR_CLI PICTURE HEIGHT
# HEIGHT: the logo's height in dots, set on the window's height slider; a short logo writes quickly.
set -euo pipefail
wine=$1 velior=$2 driver=$3 cli=$4 picture=$5 height=$6

source "$(dirname "$0")/../support/end_processes.sh"

work=$(mktemp -d)
app=
cleanup() {
  [ -z "$app" ] || velior_end_process_tree "$app"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "velior_exe_under_wine.sh: $*" >&2
  exit 1
}

"$cli" preview "$picture" --height "$height" --output "$work/preview.pbm" || fail "velior-cli made no preview of $picture"

"$wine" "$velior" </dev/null >"$work/velior.out" 2>&1 &
app=$!
VELIOR_PICTURE=$picture VELIOR_PREVIEW=$work/preview.pbm VELIOR_LOGO_HEIGHT=$height "$wine" "$driver" </dev/null ||
  fail "the driven write failed; velior.exe printed: $(cat "$work/velior.out")"

for _ in $(seq 200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$app" 2>/dev/null && fail "velior.exe is still running 10 s after its window closed"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "velior.exe ended with $status"
