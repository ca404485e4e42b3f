#!/usr/bin/env bash
# The demo over a simulated register on a pseudo-terminal (never a real device):
#   with a display: the window, with the register waiting on COM1;
#   without one:    velior-cli writes the sample logo into the register, with progress, and the
#                   register shows the logo it received.
# Usage: scripts/demo.sh BUILD_DIR [--cli]
set -euo pipefail
build=${1:?build folder}
mode=${2:-auto}
cli="$build/src/cli/velior-cli"
sample="$(dirname "$0")/../res/sample-logo.png"

log=$(mktemp -d)
simulator_pid=""
cleanup() {
  [ -n "$simulator_pid" ] && kill "$simulator_pid" 2>/dev/null && wait "$simulator_pid" 2>/dev/null
  rm -rf "$log"
}
trap cleanup EXIT

start_register() {
  mkfifo "$log/out"
  "$cli" simulate "$@" >"$log/out" 2>"$log/register.err" &
  simulator_pid=$!
  exec 3<"$log/out"
  read -r device <&3
  echo "Симулятор ЭККА ждёт на $device" >&2
}

if [ "$mode" != "--cli" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x "$build/src/app/velior" ]; then
  start_register
  cat <&3 &  # what the register receives
  VELIOR_COM1="$device" "$build/src/app/velior"
  exit 0
fi

start_register --once
echo "Запись логотипа res/sample-logo.png в симулятор (QS-480B, 201 команда, около 20 секунд)..." >&2
"$cli" write "$sample" --port "$device" --model B --yes
echo "Логотип, который получил симулятор ЭККА:" >&2
cat <&3
wait "$simulator_pid"
simulator_pid=""
