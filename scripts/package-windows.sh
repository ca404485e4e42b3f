#!/usr/bin/env bash
# Builds the Windows zip, velior-<version>-windows-x64.zip: velior.exe (the window), velior-cli.exe
# and a short README in Russian, cross-built with mingw-w64 (Release, static, stripped) in
# build-win-package; and the Windows Installer packages velior-x64.msi and velior-x86.msi (the
# 32-bit programs built in build-win32-package). Then checks what it packed, as a technician's PC
# will meet it:
#   - velior.exe is under 8 MB;
#   - the programs of both widths import only functions that Windows 7 SP1 has
#     (tests/windows/check_imports.sh);
#   - velior.exe starts in a fresh Wine prefix with nothing beside it: its window opens on a virtual
#     display and closes when asked, and the program ends with 0.
#   scripts/package-windows.sh [OUT_FOLDER]     (default: out/); prints the zip's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build-win-package
out=$(mkdir -p "${1:-out}" && realpath "${1:-out}")
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELIOR_GUI=OFF -DVELIOR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velior velior-cli

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=velior-$version-windows-x64
staging=$build/package/$name
rm -rf "$build/package"
mkdir -p "$staging"
x86_64-w64-mingw32-strip -o "$staging/velior.exe" "$build/src/win32/velior.exe"
x86_64-w64-mingw32-strip -o "$staging/velior-cli.exe" "$build/src/cli/velior-cli.exe"
# Notepad of every Windows version shows it: UTF-8 with a byte-order mark, CR LF line ends.
{
  printf '\xef\xbb\xbf'
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' res/windows/README.txt
} >"$staging/README.txt"

failed=0
fail() {
  echo "package-windows: $*" >&2
  failed=1
}

max_bytes=$((8 * 1024 * 1024))
size=$(stat -c %s "$staging/velior.exe")
echo "velior.exe: $size bytes (at most $max_bytes)"
[ "$size" -lt "$max_bytes" ] || fail "velior.exe is $size bytes, not under 8 MB"

# Only functions of Windows' own DLLs that Windows 7 SP1 has: anything else (libstdc++,
# libwinpthread, a newer Windows' function) would keep the program from starting there.
for exe in velior.exe velior-cli.exe; do
  tests/windows/check_imports.sh x86_64-w64-mingw32-objdump tests/windows/windows7_imports.txt "$staging/$exe" |
    cut -c1-160 || fail "$exe imports what Windows 7 SP1 does not have"
done

# A prefix of its own, made for this check, and velior.exe alone in a folder.
check=$(mktemp -d)
trap 'WINEPREFIX="$check/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$check"' EXIT
mkdir "$check/alone"
cp "$staging/velior.exe" "$check/alone/"
export WINEPREFIX=$check/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wine=/usr/lib/wine/wine64
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w
# taskkill without /f asks the program's windows to close (WM_CLOSE). A request that comes before the
# window is up is lost, so it is repeated each second until velior.exe ends: by itself with 0 only
# once its window was there to take the request. Its exit status lands in a file.
started=$(
  cd "$check/alone"
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    { "$0" velior.exe </dev/null >/dev/null 2>&1; echo $? >../status; } &
    asked=
    for attempt in $(seq 60); do
      sleep 1
      [ -e ../status ] && break
      "$0" taskkill /im velior.exe </dev/null >/dev/null 2>&1 && asked=yes
    done
    if [ ! -e ../status ]; then
      echo "still running a minute after the first request to close"
    elif [ -n "$asked" ]; then
      echo "closed with $(cat ../status)"
    else
      echo "ended by itself with $(cat ../status)"
    fi' "$wine"
)
echo "velior.exe in a fresh Wine prefix, nothing beside it: $started"
[ "$started" = "closed with 0" ] || fail "velior.exe did not start and close in a fresh Wine prefix: $started"

# The 32-bit programs, for the 32-bit package: built and checked the same way.
build32=build-win32-package
cmake -S . -B "$build32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELIOR_GUI=OFF -DVELIOR_BENCH=OFF >/dev/null
cmake --build "$build32" -j "$(nproc)" --target velior velior-cli
for exe in src/win32/velior.exe src/cli/velior-cli.exe; do
  tests/windows/check_imports.sh i686-w64-mingw32-objdump tests/windows/windows7_imports.txt "$build32/$exe" |
    cut -c1-160 || fail "the 32-bit ${exe##*/} imports what Windows 7 SP1 does not have"
done

[ "$failed" -eq 0 ] || exit 1
# The Windows Installer packages, one per width (tests/windows/msi_under_wine.sh installs them).
scripts/make-msi.sh "$build" x64 "$out/velior-x64.msi"
scripts/make-msi.sh "$build32" x86 "$out/velior-x86.msi"
ls -l "$out/velior-x64.msi" "$out/velior-x86.msi"
rm -f "$out/$name.zip"
(cd "$build/package" && zip -q -r -X "$out/$name.zip" "$name")
unzip -l "$out/$name.zip"
echo "$out/$name.zip"
