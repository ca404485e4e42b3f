#!/usr/bin/env bash
# Checks that Windows programs import only functions Windows 7 SP1 has: every DLL and function in a
# program's import table must stand in the list, one "dll function" a line (DLL names in lower
# case; # starts a comment). A function newer than that is looked up at run time instead.
#   check_imports.sh OBJDUMP LIST PROGRAM...
# Prints what each program imports, DLL by DLL; ends with 1, naming each import the list lacks.
set -euo pipefail
objdump=$1 list=$2
shift 2

# The program's imports, "dll function" a line; "dll #ordinal" for an import by number.
imports_of() {
  LC_ALL=C "$objdump" -p "$1" | awk '
    /^[^ \t]/ { dll = "" }
    /^\tDLL Name: / { dll = tolower($3); next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, (NF >= 3 ? $3 : "#" $2) }'
}

allowed=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list" | awk '{ print tolower($1), $2 }' | sort -u)
failed=0
for program in "$@"; do
  imports=$(imports_of "$program" | sort -u)
  if [ -z "$imports" ]; then
    echo "$program: no import table found" >&2
    failed=1
    continue
  fi
  echo "${program##*/} imports:"
  awk '{ count[$1]++; names[$1] = names[$1] " " $2 } END { for (dll in count) printf "  %s (%d):%s\n", dll, count[dll], names[dll] }' \
    <<<"$imports" | sort
  missing=$(comm -23 <(echo "$imports") <(echo "$allowed"))
  if [ -n "$missing" ]; then
    echo "${program##*/} imports what Windows 7 SP1 may lack (not in ${list##*/}):" >&2
    sed 's/^/  /' <<<"$missing" >&2
    failed=1
  fi
done
exit $failed
