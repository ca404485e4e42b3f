#!/usr/bin/env bash
# Screenshots of the Win32 windows under Wine on a virtual display (Xvfb), for a look by eye against
# the dialog templates: main.png (the main window with a picture) and write.png (the write dialog).
#   tests/win32/screenshots.sh BUILD_WIN OUT_FOLDER
# The prefix gets Wine's own Tahoma and Marlett (package fonts-wine): without them "MS Shell Dlg"
# falls back to a wider font and the layout is not the one Windows shows.
set -euo pipefail
build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
export WINEPREFIX=$build/wine/screenshots-prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wine=/usr/lib/wine/wine64
if [ ! -d "$WINEPREFIX" ]; then
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
fi
cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
xvfb-run -a -s "-screen 0 1024x768x24" "$wine" "$build/tests/win32/velior_screenshots_win32.exe" "Z:${out//\//\\}" </dev/null
/usr/lib/wine/wineserver -k || true
for shot in main write; do
  python3 "$(dirname "$0")/bmp_to_png.py" "$out/$shot.bmp" "$out/$shot.png"
  rm "$out/$shot.bmp"
done
