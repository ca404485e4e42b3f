#!/usr/bin/env bash
# The Z-report question of velior-cli.exe on a Windows console under Wine (a console needs a
# terminal: script(1) gives it one): the question reaches the console in Russian, an answer typed
# in Russian is read back whole, "да" lets the write go on with a progress bar, "нет" refuses it
# with "Запись отменена." and exit 1 before the port is touched. Run by with_register.sh, which names the port
# (VELIOR_TEST_COM) and the register's output (VELIOR_REGISTER_LOG):
#   confirm_under_wine.sh WINE VELIOR_CLI_EXE
set -euo pipefail
wine=$1 cli=$2

source "$(dirname "$0")/../support/end_processes.sh"

work=$(mktemp -d)
session=
cleanup() {
  [ -z "$session" ] || velior_end_process_tree "$session"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "confirm_under_wine.sh: $*" >&2
  cat "$work/console" >&2 || true
  exit 1
}
echo "W136;1;0;" >"$work/one.txt"
command="$wine $cli send 'Z:${work//\//\\}\\one.txt' --port $VELIOR_TEST_COM"

# answer ANSWER: runs the command on a terminal, types ANSWER once the question is shown; sets status.
answer() {
  rm -f "$work/keys"
  mkfifo "$work/keys"
  script -qec "$command" /dev/null <"$work/keys" >"$work/console" 2>&1 &
  session=$!
  exec 3>"$work/keys"
  for _ in $(seq 400); do
    grep -q "Продолжить?" "$work/console" && break
    sleep 0.05
  done
  grep -q "Продолжить?" "$work/console" || fail "the question was not shown"
  printf '%s\r' "$1" >&3
  status=0
  wait "$session" || status=$?
  session=
  exec 3>&-
}

answer "нет"
[ "$status" -eq 1 ] || fail "exit $status after «нет», not 1"
grep -q "Запись отменена." "$work/console" || fail "no word that the write was declined"
grep -q "Внимание! Перед программированием логотипа необхидимо сделать Z-Отчет!" "$work/console" ||
  fail "the warning did not reach the console in Russian"
if grep -q "Запись окончена" "$VELIOR_REGISTER_LOG"; then fail "a write went to the register after «нет»"; fi

answer "да"
[ "$status" -eq 0 ] || fail "exit $status after «да», not 0"
grep -q "\[##############################\] 1/1 100%" "$work/console" || fail "no progress bar on the console"
grep -q "Программирование логотипа завершено успешно." "$work/console" || fail "no word of success"
grep -q "Запись окончена" "$VELIOR_REGISTER_LOG" || fail "the register did not get the write"
