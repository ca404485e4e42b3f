# Sourced: velior_extract_texts POT writes the catalogue template of every text marked in the
# sources (Tr, TrN, N_, NN_), as scripts/update-translations.sh and the catalogue test both make it.
velior_extract_texts() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  (cd "$root" && find src res -name '*.cpp' -o -name '*.h') |
    LC_ALL=C sort | (cd "$root" && xgettext --files-from=- --directory=. --output=- --language=C++ --from-code=UTF-8 \
      --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=N_ --keyword=NN_:1,2 --keyword=TrIn:2 --keyword=TrNIn:2,3 \
      --qt --add-comments=TRANSLATORS: --sort-by-file --no-wrap --package-name=Velior --msgid-bugs-address="the Velior developers") |
    sed '/^"POT-Creation-Date:/d' >"$1"
}
