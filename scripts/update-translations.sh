#!/usr/bin/env bash
# Gathers the texts marked in the sources (Tr, TrN, N_, NN_) into res/po/velior.pot and brings each
# language's catalogue up to date with it (new texts come in untranslated, changed ones fuzzy): run
# after adding or changing a text, then translate what msgfmt --statistics shows missing. The
# catalogue test (tests/lang) fails until every catalogue has every text.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/translatable_sources.sh
velior_extract_texts res/po/velior.pot
for po in res/po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap "$po" res/po/velior.pot
  echo "$po: $(msgfmt --statistics --output-file=/dev/null "$po" 2>&1)"
done
