#!/usr/bin/env bash
# The catalogue check: every text marked in the sources is in res/po/velior.pot as
# scripts/update-translations.sh makes it, and every language's catalogue translates each of them
# (no text missing, empty or fuzzy), with the same placeholders as the source (msgfmt's qt-format
# and c-format checks) and every plural form of its language.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/translatable_sources.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
velior_extract_texts "$work/velior.pot"
failed=0
if ! diff -u <(msgcat --no-wrap --sort-output "$root/res/po/velior.pot") <(msgcat --no-wrap --sort-output "$work/velior.pot") |
  grep -E '^[-+](msgid|msgid_plural) ' >"$work/pot.diff"; then :; fi
if [ -s "$work/pot.diff" ]; then
  echo "res/po/velior.pot is not the sources' texts (run scripts/update-translations.sh):" >&2
  cat "$work/pot.diff" >&2
  failed=1
fi
for language in ru uk en; do
  po=$root/res/po/$language.po
  msgcmp "$po" "$work/velior.pot" || { echo "$language.po lacks a translation" >&2; failed=1; }
  msgfmt --check-format --check-domain --output-file=/dev/null "$po" || failed=1
  if msgattrib --only-fuzzy --no-obsolete "$po" | grep -q '^msgid "[^"]'; then
    echo "$language.po has fuzzy entries" >&2
    failed=1
  fi
done
exit $failed
