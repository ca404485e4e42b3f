#!/usr/bin/env bash
# Ctrl+C stops a write of velior-cli.exe under Wine as it does on Linux: after the command under
# way, without the end sequence, exit 130, and the port released for the next write. Wine turns a
# SIGINT of the process into the console's Ctrl+C event. Run by with_register.sh, which names the
# port (VELIOR_TEST_COM) and the register's output (VELIOR_REGISTER_LOG):
#   stop_under_wine.sh WINE VELIOR_CLI_EXE
set -euo pipefail
wine=$1 cli=$2

source "$(dirname "$0")/../support/end_processes.sh"

work=$(mktemp -d)
writer=
cleanup() {
  [ -z "$writer" ] || velior_end_process_tree "$writer"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "stop_under_wine.sh: $*" >&2
  cat "$work/err" >&2 || true
  exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

for row in $(seq 1 50); do echo "W136;$row;0;"; done >"$work/many.txt"
echo "W136;1;0;" >"$work/one.txt"

"$wine" "$cli" send "$(windows_path "$work/many.txt")" --port "$VELIOR_TEST_COM" --yes </dev/null >/dev/null 2>"$work/err" &
writer=$!
# Any count from 3 on: a progress line goes out when velior-cli finds the count changed, so a busy
# machine can pass over one.
for _ in $(seq 400); do
  grep -qE "Записано команд: ([3-9]|[1-4][0-9]) из 50" "$work/err" && break
  sleep 0.05
done
grep -qE "Записано команд: ([3-9]|[1-4][0-9]) из 50" "$work/err" || fail "the write did not get going"
kill -INT "$writer"
status=0
wait "$writer" || status=$?
writer=
[ "$status" -eq 130 ] || fail "exit $status after Ctrl+C, not 130"
grep -q "Запись прервана: записано" "$work/err" || fail "no word of the stop"
if grep -q "Запись окончена" "$VELIOR_REGISTER_LOG"; then fail "the end sequence was sent after Ctrl+C"; fi

"$wine" "$cli" send "$(windows_path "$work/one.txt")" --port "$VELIOR_TEST_COM" --yes </dev/null >/dev/null 2>"$work/err" ||
  fail "the port was not released: the next write failed"
grep -q "Программирование логотипа завершено успешно." "$work/err" || fail "the next write did not succeed"
