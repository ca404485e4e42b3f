#!/usr/bin/env bash
# Screenshots of the Win32 windows under Wine on a virtual display (Xvfb), for a look by eye against
# the dialog templates: main.png (the main window with a picture), write.png (the write dialog) and
# photo.png (the main window with a photo-like scene in Floyd–Steinberg halftone),
# at the screen DPI given (96 when absent; 192 doubles every size, as a 4K laptop screen does).
#   tests/win32/screenshots.sh BUILD_WIN OUT_FOLDER [DPI]
# The prefix gets Wine's own Tahoma and Marlett (package fonts-wine): without them "MS Shell Dlg"
# falls back to a wider font and the layout is not the one Windows shows.
# The windows open on what HKCU\Software\Velior of that prefix remembers: after a run of
# velior_screenshots_win32 --write PORT SPEED NUMBER on the harness's port (with_register.sh) in the
# same prefix, as a restart after that write shows them.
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
dpi=${3:-96}
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
"$wine" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w
xvfb-run -a -s "-screen 0 2048x1536x24" "$wine" "$build/tests/win32/velior_screenshots_win32.exe" "Z:${out//\//\\}" </dev/null
/usr/lib/wine/wineserver -k || true
for shot in main write photo; do
  python3 "$(dirname "$0")/bmp_to_png.py" "$out/$shot.bmp" "$out/$shot.png"
  rm "$out/$shot.bmp"
done
