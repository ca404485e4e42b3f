#!/usr/bin/env bash
# Screenshots of the Win32 windows under Wine on a virtual display (Xvfb), for a look by eye against
# the dialog templates: main.png (the main window with a picture), refused.png (the warning of a
# refused picture over it, the picture still shown), tab-focus.png (the focus on a radio button
# reached by Tab), write.png (the write dialog), photo.png (the main window with a photo-like scene
# in Floyd–Steinberg halftone) and negative.png (a white logo on a transparent background under
# "Негатив"), and the main window, the About box, the Z-report question and the write dialog in each
# language (main-LANG.png, about-LANG.png, question-LANG.png, write-LANG.png; LANG: ru, uk, en),
# at the screen DPI given (96 when absent; 192 doubles every size, as a 4K laptop screen does).
#   tests/win32/screenshots.sh BUILD_WIN OUT_FOLDER [DPI [LINUX_BUILD PORT SPEED NUMBER]]
# The prefix gets Wine's own Tahoma and Marlett (package fonts-wine): without them "MS Shell Dlg"
# falls back to a wider font and the layout is not the one Windows shows.
# The windows open on what HKCU\Software\Velior of the prefix remembers, as a restart shows them.
# With PORT (COMn), SPEED and NUMBER, the window first writes a short logo there, into the simulated
# register of LINUX_BUILD (with_register.sh), so the screenshots show a restart after that write;
# then write-line-lost.png, the message of a write whose register hangs up part of the way.
set -euo pipefail
build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
dpi=${3:-96}
write=()
ports=0
if [ $# -eq 7 ]; then
  linux_build=$(realpath "$4")
  [[ $5 =~ ^COM([1-9][0-9]?)$ ]] || { echo "screenshots.sh: '$5' is not a COM name" >&2; exit 2; }
  ports=${BASH_REMATCH[1]}
  write=("$5" "$6" "$7" "$(dirname "$(realpath "$0")")/../support/wine/with_register.sh" "$5"
    "$linux_build/src/cli/velior-cli" "$linux_build/tests/support/wine/libvelior_modem_lines.so"
    --speed "$6" --ecr "$7" --)
elif [ $# -gt 3 ]; then
  echo "usage: tests/win32/screenshots.sh BUILD_WIN OUT_FOLDER [DPI [LINUX_BUILD PORT SPEED NUMBER]]" >&2
  exit 2
fi
here=$(realpath "$(dirname "$0")")
source "$here/../support/wine/wine_prefix.sh"
# The prefix has a display, not the tests' null driver. Its COM names are only COM1 to COM<ports>,
# each the harness's link (nothing behind it unless a simulated register is there), and Wine's own
# links to the machine's serial devices are removed once its server is up.
export WINEPREFIX=$build/wine/screenshots-prefix VELIOR_WINE_LINKS=$build/wine/screenshots-links
export VELIOR_WINE64=$VELIOR_WINE_DIR/wine64 VELIOR_WINESERVER=$VELIOR_WINE_DIR/wineserver
mkdir -p "$VELIOR_WINE_LINKS"
if [ ! -d "$WINEPREFIX" ]; then
  "$VELIOR_WINE64" cmd /c exit </dev/null >/dev/null 2>&1
  "$VELIOR_WINESERVER" -w
fi
cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# The COM links of an earlier run go: Wine makes this run's from the registry when its server starts.
rm -f "$WINEPREFIX"/dosdevices/com*
{
  printf 'REGEDIT4\n\n[-HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
  for n in $(seq 1 "$ports"); do printf '"COM%d"="%s/com%d"\n' "$n" "$VELIOR_WINE_LINKS" "$n"; done
  printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi"
  printf '\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\n"LogPixels"=dword:%08x\n' "$dpi"
  # Xvfb has no window manager: Wine draws the caption and the frame itself, as Windows shows them.
  printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Decorated"="N"\n'
} >"$VELIOR_WINE_LINKS/screenshots.reg"
"$VELIOR_WINE64" regedit /S "$VELIOR_WINE_LINKS/screenshots.reg" </dev/null >/dev/null 2>&1
"$VELIOR_WINESERVER" -w
# One server for the whole run, started on the display: the links Wine makes at its start are
# removed before the program runs, and stay removed when it stops.
xvfb-run -a -s "-screen 0 2048x1536x24" bash -c '
  source "$0"
  ports=$1 program=$2 folder=$3
  shift 3
  "$VELIOR_WINESERVER" -p >>"$VELIOR_WINE_LINKS/wineserver.log" 2>&1
  "$VELIOR_WINE64" cmd /c exit </dev/null >/dev/null 2>&1
  velior_wine_unmap_strays
  status=0
  velior_wine_check_ports "$ports" || status=$?
  # The write first, when asked for: the port, speed and number, then with_register.sh and its arguments.
  if [ $status -eq 0 ] && [ $# -gt 0 ]; then
    port=$1 speed=$2 number=$3
    shift 3
    "$@" "$VELIOR_WINE64" "$program" --write "$port" "$speed" "$number" </dev/null || status=$?
  fi
  [ $status -eq 0 ] && { "$VELIOR_WINE64" "$program" "$folder" </dev/null || status=$?; }
  # Then a write on the same line whose register hangs up after command 5: its message box.
  if [ $status -eq 0 ] && [ $# -gt 0 ]; then
    "$1" "$2" "$3" "$4" --speed "$speed" --ecr "$number" --hang-up-after 5 -- \
      "$VELIOR_WINE64" "$program" --line-lost "$port" "$folder" </dev/null || status=$?
  fi
  velior_wine_stop
  exit $status' "$here/../support/wine/wine_prefix.sh" "$ports" "$build/tests/win32/velior_screenshots_win32.exe" \
  "Z:${out//\//\\}" ${write[@]+"${write[@]}"}
shots=(main refused tab-focus write photo negative)
for language in ru uk en; do shots+=("main-$language" "about-$language" "question-$language" "write-$language"); done
[ ${#write[@]} -gt 0 ] && shots+=(write-line-lost)
for shot in "${shots[@]}"; do
  python3 "$here/bmp_to_png.py" "$out/$shot.bmp" "$out/$shot.png"
  rm "$out/$shot.bmp"
done
