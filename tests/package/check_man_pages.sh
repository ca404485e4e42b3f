#!/usr/bin/env bash
# Installs the build's manual pages into a temporary prefix and reads them as a user does, with
# man-db's man under an English, a Russian, a Ukrainian and the C locale (the test locales of the
# build folder): each page must come in the locale's language, English where man has no other.
# Every page must also format without a warning from groff.
# Usage: check_man_pages.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build/res" --prefix "$work/usr" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  exit 1
}
mandir=$work/usr/share/man

# show LOCALE PAGE: the page as man prints it in LOCALE, from the temporary prefix only.
show() {
  env -i PATH="$PATH" HOME="$work" LOCPATH="$build/test-locales" LANG="$1" \
    MANPATH="$mandir" MANPAGER=cat PAGER=cat MANWIDTH=200 man "$2" 2>&1
}

# locale|page|heading|a sentence of the page in that language
while IFS='|' read -r locale page heading sentence; do
  shown=$(show "$locale" "$page") || fail "man $page under $locale: $shown"
  grep -q "^$heading\$" <<<"$shown" || fail "man $page under $locale has no heading $heading"
  grep -qF -- "$sentence" <<<"$shown" || fail "man $page under $locale lacks \"$sentence\""
done <<'EOF'
en_US.UTF-8|velior-cli|EXIT STATUS|write the logo into QS-480A and QS-480B cash registers from a terminal
en_US.UTF-8|velior|DESCRIPTION|window that writes the print logo into QS-480A and QS-480B cash registers
C.UTF-8|velior-cli|SYNOPSIS|Prints the list of commands that the ECR will receive
ru_RU.UTF-8|velior-cli|КОДЫ ЗАВЕРШЕНИЯ|запись логотипа в ЭККА QS-480A и QS-480B из терминала
ru_RU.UTF-8|velior|ОПИСАНИЕ|окно для записи логотипа в ЭККА QS-480A и QS-480B
uk_UA.UTF-8|velior-cli|КОДИ ЗАВЕРШЕННЯ|запис логотипа в ЕККА QS-480A і QS-480B з термінала
uk_UA.UTF-8|velior|ОПИС|вікно для запису логотипа в ЕККА QS-480A і QS-480B
EOF

for folder in man1 ru/man1 uk/man1; do
  for page in velior velior-cli; do
    file=$mandir/$folder/$page.1.gz
    if [ ! -f "$file" ]; then
      fail "$folder/$page.1.gz is not installed"
      continue
    fi
    warnings=$(gzip -dc "$file" | groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$folder/$page.1.gz: $warnings"
  done
done

# The translations are kept by hand: each must name the same options as the Russian page, so that
# an option added to one language and forgotten in another is caught.
options() { gzip -dc "$1" | grep -oE -- '\\-\\-[a-z]+(\\-[a-z]+)*' | sed 's/\\//g' | sort -u; }
for page in velior velior-cli; do
  for folder in man1 uk/man1; do
    [ -f "$mandir/$folder/$page.1.gz" ] && [ -f "$mandir/ru/man1/$page.1.gz" ] || continue
    differing=$(comm -3 <(options "$mandir/ru/man1/$page.1.gz") <(options "$mandir/$folder/$page.1.gz") |
      tr -d '\t' | tr '\n' ' ')
    [ -z "$differing" ] || fail "$folder/$page.1.gz and ru/man1/$page.1.gz differ in options: $differing"
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the manual pages failed" >&2
  exit 1
fi
echo "manual pages: English, Russian and Ukrainian shown by man in their locales, formatted without warnings"
