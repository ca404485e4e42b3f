#!/usr/bin/env bash
# Builds the Debian package of a build folder into a temporary folder and checks it with dpkg-deb
# alone (nothing is installed): its name, its control fields, its file list, and, unpacked into
# the temporary folder, the programs' version, the manual pages (English, Russian, Ukrainian) and
# the desktop entry.
# Usage: check_deb.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb="$work/velior_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work" >&2; echo "FAILED: no package named $(basename "$deb")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velior ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
# Depends comes from dpkg-shlibdeps: every library the programs link, with versions.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks $library: $depends"
done
for recommended in qt6-translations-l10n bash-completion fonts-dejavu-core fonts-paratype; do
  [[ ", $(field Recommends), " == *", $recommended, "* ]] || fail "Recommends lacks $recommended: $(field Recommends)"
done
[[ $(field Description) == *QS-480B* ]] || fail "Description is '$(field Description)'"

listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in \
  ./usr/bin/velior ./usr/bin/velior-cli \
  ./usr/share/applications/velior.desktop \
  ./usr/share/icons/hicolor/16x16/apps/velior.png ./usr/share/icons/hicolor/32x32/apps/velior.png \
  ./usr/share/icons/hicolor/48x48/apps/velior.png ./usr/share/icons/hicolor/scalable/apps/velior.svg \
  ./usr/share/man/man1/velior.1.gz ./usr/share/man/man1/velior-cli.1.gz \
  ./usr/share/man/ru/man1/velior.1.gz ./usr/share/man/ru/man1/velior-cli.1.gz \
  ./usr/share/man/uk/man1/velior.1.gz ./usr/share/man/uk/man1/velior-cli.1.gz \
  ./usr/share/bash-completion/completions/velior-cli; do
  grep -qx -- "$path" <<<"$listing" || fail "$path is not in the package"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$listing" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
grep -q '^\./usr/local' <<<"$listing" && fail "files under /usr/local"

dpkg-deb -x "$deb" "$work/root"
for program in velior velior-cli; do
  file "$work/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  shown=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/$program" --version) ||
    fail "$program --version failed"
  [ "$shown" = "Velior $version" ] || fail "$program --version printed '$shown'"
  for folder in man1 ru/man1 uk/man1; do
    warnings=$(gzip -dc "$work/root/usr/share/man/$folder/$program.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "manual page $folder/$program: $warnings"
  done
done
if command -v desktop-file-validate >/dev/null; then
  remarks=$(desktop-file-validate "$work/root/usr/share/applications/velior.desktop" 2>&1) ||
    fail "desktop entry: $remarks"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $(basename "$deb") failed" >&2
  exit 1
fi
echo "$(basename "$deb"): control fields, file list, versions, manual pages and desktop entry as expected"
