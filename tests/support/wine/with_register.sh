#!/usr/bin/env bash
# Runs a Windows test program under Wine against the simulated register of the Linux build, on a
# pseudo-terminal that the Wine prefix knows as COMn (wine_prefix.sh):
#   with_register.sh COMn SIMULATOR MODEM_LINES [register options ...] -- WINE PROGRAM [arguments ...]
# SIMULATOR is velior-cli, MODEM_LINES the modem-line library preloaded into Wine. The program gets
# VELIOR_TEST_COM (the port), VELIOR_MODEM_LOG (DTR and RTS changes) and VELIOR_REGISTER_LOG (what
# the register printed), the last two as Linux paths.
#
# Nothing is run unless Wine's COMn is the link of this run and the link points at the register's
# pseudo-terminal: any other COMn is a serial device of the machine, and /dev/ttyS0 is the console.
set -euo pipefail

port=$1 simulator=$2 modem_lines=$3
shift 3
register_options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  register_options+=("$1")
  shift
done
shift

refuse() {
  echo "with_register.sh: $*; the test does not run" >&2
  exit 1
}

[[ $port =~ ^COM[1-9][0-9]?$ ]] || refuse "'$port' is not a COM name"
[ -n "${WINEPREFIX:-}" ] && [ -n "${VELIOR_WINE_LINKS:-}" ] || refuse "no Wine prefix of the test run (wine_prefix.sh)"
n=${port#COM}
link=$VELIOR_WINE_LINKS/com$n
[ "$(readlink "$WINEPREFIX/dosdevices/com$n")" = "$link" ] || refuse "Wine's $port is not $link"

source "$(dirname "$0")/../end_processes.sh"

work=$(mktemp -d)
register=
cleanup() {
  if [ -n "$register" ]; then
    velior_end_process_tree "$register"
    wait "$register" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$simulator" simulate --link "$link" "${register_options[@]}" >"$work/register.log" 2>"$work/register.err" &
register=$!
for _ in $(seq 200); do
  [ -n "$(head -n1 "$work/register.log")" ] && break
  kill -0 "$register" 2>/dev/null || break
  sleep 0.02
done
device=$(head -n1 "$work/register.log")
[[ $device =~ ^/dev/pts/[0-9]+$ ]] || refuse "the register did not start: $(cat "$work/register.err")"
[ "$(readlink "$link")" = "$device" ] || refuse "$link does not point at the register's $device"

status=0
VELIOR_TEST_COM=$port VELIOR_MODEM_LOG=$work/modem.log VELIOR_REGISTER_LOG=$work/register.log \
  LD_PRELOAD=$modem_lines "$@" || status=$?
if [ $status -ne 0 ]; then
  echo "--- the register printed:" >&2
  cat "$work/register.log" "$work/register.err" >&2
fi
exit $status
