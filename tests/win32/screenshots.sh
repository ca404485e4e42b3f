#!/usr/bin/env bash
# Screenshots of the Win32 windows under Wine on a virtual display (Xvfb), for a look by eye against
# the dialog templates: main.png (the main window with a picture), write.png (the write dialog) and
# photo.png (the main window with a photo-like scene in Floyd–Steinberg halftone),
# at the screen DPI given (96 when absent; 192 doubles every size, as a 4K laptop screen does).
#   tests/win32/screenshots.sh BUILD_WIN OUT_FOLDER [DPI]
# The prefix gets Wine's own Tahoma and Marlett (package fonts-wine): without them "MS Shell Dlg"
# falls back to a wider font and the layout is not the one Windows shows.
# The windows open on what HKCU\Software\Velior of the prefix remembers, as a restart shows them.
set -euo pipefail
build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
here=$(realpath "$(dirname "$0")")
source "$here/../support/wine/wine_prefix.sh"
# The prefix has a display, not the tests' null driver; it maps no COM name at all (LINKS is empty),
# and Wine's own links to the machine's serial devices are removed once its server is up.
export WINEPREFIX=$build/wine/screenshots-prefix VELIOR_WINE_LINKS=$build/wine/screenshots-links
export VELIOR_WINE64=$VELIOR_WINE_DIR/wine64 VELIOR_WINESERVER=$VELIOR_WINE_DIR/wineserver
mkdir -p "$VELIOR_WINE_LINKS"
if [ ! -d "$WINEPREFIX" ]; then
  "$VELIOR_WINE64" cmd /c exit </dev/null >/dev/null 2>&1
  "$VELIOR_WINESERVER" -w
fi
cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
dpi=${3:-96}
"$VELIOR_WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
"$VELIOR_WINE64" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
# Xvfb has no window manager: Wine draws the caption and the frame itself, as Windows shows them.
"$VELIOR_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
"$VELIOR_WINESERVER" -w
# One server for the whole run, started on the display: the links Wine makes at its start are
# removed before the program runs, and stay removed when it stops.
xvfb-run -a -s "-screen 0 2048x1536x24" bash -c '
  source "$0"
  "$VELIOR_WINESERVER" -p >>"$VELIOR_WINE_LINKS/wineserver.log" 2>&1
  "$VELIOR_WINE64" cmd /c exit </dev/null >/dev/null 2>&1
  velior_wine_unmap_strays
  velior_wine_check_ports 0 && "$VELIOR_WINE64" "$1" "$2" </dev/null
  status=$?
  velior_wine_stop
  exit $status' "$here/../support/wine/wine_prefix.sh" "$build/tests/win32/velior_screenshots_win32.exe" "Z:${out//\//\\}"
for shot in main write photo; do
  python3 "$here/bmp_to_png.py" "$out/$shot.bmp" "$out/$shot.png"
  rm "$out/$shot.bmp"
done
