#!/usr/bin/env bash
# A Windows program that runs with nothing beside it: every DLL it imports is one that Windows
# itself has (no C++ runtime, no threads library, no toolkit).
#   system_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
windows_dlls='^(kernel32|advapi32|msvcrt|shell32|user32|gdi32|ole32|oleaut32|windowscodecs|winmm|ws2_32|setupapi|cfgmgr32|api-ms-win-[a-z0-9-]+)\.dll$'

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "$program: no imports found" >&2; exit 1; }
status=0
while read -r dll; do
  if ! [[ ${dll,,} =~ $windows_dlls ]]; then
    echo "$program imports $dll, which Windows does not have" >&2
    status=1
  fi
done <<<"$imports"
echo "$program imports:" $imports
exit $status
