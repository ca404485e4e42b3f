# Sourced: velior_extract_texts POT writes the catalogue template of every text marked in the
# sources (Tr, TrN, N_, NN_), of the dialogs' captions (res/dialogs) and of the desktop entry's names, as scripts/update-translations.sh and
# the catalogue test both make it.
velior_extract_texts() {
  local root work
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  work=$(mktemp -d)
  (cd "$root" && find src res -name '*.cpp' -o -name '*.h') | LC_ALL=C sort |
    (cd "$root" && xgettext --files-from=- --directory=. --output="$work/code.pot" --language=C++ --from-code=UTF-8 \
      --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=N_ --keyword=NN_:1,2 --keyword=TrIn:2 --keyword=TrNIn:2,3 \
      --qt --add-comments=TRANSLATORS: --sort-by-file --no-wrap --package-name=Velior --msgid-bugs-address="the Velior developers")
  # The dialogs' captions: the caption argument of each frame and control. An empty caption is the
  # program's to fill, and no text: it is left out (as a number, on the same line).
  mkdir -p "$work/res/dialogs"
  for def in "$root"/res/dialogs/*.def; do
    sed -E 's/^(VELIOR_CONTROL[A-Z0-9_]*\([A-Z]+, )""/\10/' "$def" >"$work/res/dialogs/$(basename "$def")"
  done
  (cd "$work" && find res/dialogs -name '*.def' | LC_ALL=C sort |
    xgettext --files-from=- --directory=. --output="$work/dialogs.pot" --language=C --from-code=UTF-8 \
      --keyword= --keyword=VELIOR_DIALOG:4 --keyword=VELIOR_CONTROL:2 --keyword=VELIOR_CONTROL_WIN32:2 \
      --keyword=VELIOR_CONTROL_QT:2 --sort-by-file --no-wrap)
  (cd "$root" && xgettext --language=Desktop --keyword= --keyword=Name --keyword=GenericName --keyword=Comment \
    --keyword=Keywords --no-wrap --output="$work/desktop.pot" res/velior.desktop.in)
  msgcat --use-first --no-wrap "$work/code.pot" "$work/dialogs.pot" "$work/desktop.pot" | sed '/^"POT-Creation-Date:/d' >"$1"
  rm -rf "$work"
}
