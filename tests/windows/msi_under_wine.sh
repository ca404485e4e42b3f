#!/usr/bin/env bash
# The Windows Installer package of a Windows build, installed, upgraded and removed under Wine's
# msiexec in a new Wine prefix of the build's width, as a till's administrator would do it silently:
#   msi_under_wine.sh BUILD x64|x86 WINE
# 1. velior-<arch>.msi (scripts/make-msi.sh) installs with /qn: both programs in Program Files\Velior,
#    the Start-menu shortcut, whose velior.exe opens its window and closes with 0 when asked,
#    "Open with" for the picture types, the folder on the system PATH, and velior-cli.exe --version
#    from the install folder says the package's version;
# 2. the same programs packed as a newer version replace it in place: one Velior installed, the newer;
# 3. uninstalling leaves nothing of it, and leaves the user's journals and settings as they were.
set -euo pipefail
build=$(realpath "$1") arch=$2 wine=$3
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d "$build/msi-test.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;winedbg.exe=d"
case $arch in
  x64) export WINEARCH=win64 ;;
  x86) export WINEARCH=win32 ;;
  *) echo "msi_under_wine.sh: x64 or x86, not '$arch'" >&2; exit 2 ;;
esac
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
run() { "$wine" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# registry KEY [VALUE]: the value's data (the key's default with no VALUE); fails when there is none.
registry() {
  local out
  out=$(run reg query "$1" ${2:+/v "$2"} 2>/dev/null) || return 1
  awk -v name="${2:-(Default)}" '$1 == name && $2 ~ /^REG_/ { $1 = $2 = ""; sub(/^  /, ""); print; found = 1 }
    END { exit !found }' <<<"$out"
}
# The products installed with Velior's name, as Windows Installer lists them: "version" a line.
installed_versions() {
  run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products' /s |
    awk '$1 == "DisplayName" { name = $3 } $1 == "DisplayVersion" { version = $3 }
      /^HKEY_/ { if (name == "Velior") print version; name = version = "" }
      END { if (name == "Velior") print version }'
}

version=$(sed -n 's/^#define VELIOR_VERSION "\(.*\)"$/\1/p' "$build/res/program.h")
IFS=. read -r major minor patch _ <<<"$version"
newer=$major.$minor.$((patch + 1)).0
"$source_dir/scripts/make-msi.sh" "$build" "$arch" "$work/velior-$arch.msi" 2>/dev/null
"$source_dir/scripts/make-msi.sh" "$build" "$arch" "$work/velior-$arch-newer.msi" "$newer" 2>/dev/null

"$wine" cmd /c exit </dev/null >/dev/null 2>&1
# Windows are made by Wine's null graphics driver: velior.exe's window opens without a display.
run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
/usr/lib/wine/wineserver -w

folder='C:\Program Files\Velior'
unix_folder="$WINEPREFIX/drive_c/Program Files/Velior"
# Windows puts a per-machine package's shortcuts in the Start menu of all users; Wine's msiexec in
# the installing user's.
start_menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
  "$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -n1)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
shortcut() { for menu in "${start_menus[@]}"; do [ -e "$menu/Velior.lnk" ] && echo "$menu/Velior.lnk"; done; }
path_has_folder() {
  registry 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' PATH | tr ';' '\n' | grep -qixF -e "$folder" -e "$folder\\"
}

# 1. Installed silently.
status=0
run msiexec /i "Z:$work/velior-$arch.msi" /qn >/dev/null || status=$?
[ $status -eq 0 ] || fail "msiexec /i /qn ended with $status"
for program in velior.exe velior-cli.exe; do
  [ -f "$unix_folder/$program" ] || fail "no $program in $folder"
done
said=$(run "$folder\\velior-cli.exe" --version)
[ "$said" = "Velior $version" ] || fail "velior-cli.exe --version from $folder says '$said', not 'Velior $version'"
path_has_folder || fail "$folder is not on the system PATH"
link=$(shortcut)
if [ -z "$link" ]; then
  fail "no Velior shortcut in the Start menu"
else
  # taskkill without /f asks the window to close (WM_CLOSE), and finds velior.exe only while it
  # runs: found and asked at least once, then gone, it opened and closed when asked.
  "$wine" start /unix "$link" </dev/null >/dev/null 2>&1
  asked= closed=
  for _ in $(seq 60); do
    sleep 1
    if "$wine" taskkill /im velior.exe </dev/null >/dev/null 2>&1; then
      asked=yes
    elif [ -n "$asked" ]; then
      closed=yes
      break
    fi
  done
  [ -n "$closed" ] || fail "velior.exe from the Start-menu shortcut did not open and close (asked: ${asked:-no})"
fi
command=$(registry 'HKLM\Software\Classes\Applications\velior.exe\shell\open\command' || true)
[ "$command" = "\"$folder\\velior.exe\" \"%1\"" ] || fail "Open with runs '$command'"
for type in png jpg bmp gif tif; do
  registry "HKLM\\Software\\Classes\\.$type\\OpenWithProgids" Velior.Picture >/dev/null ||
    fail ".$type does not offer to open with Velior"
done
[ "$(installed_versions)" = "$version" ] || fail "installed: '$(installed_versions)', not $version"

# What the user's work leaves: a journal and a remembered setting.
journal=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -name Local -path '*AppData*' ! -path '*Public*' | head -n1)/Velior/journal
mkdir -p "$journal"
echo "a write" >"$journal/2027-01-05_00-00-00.txt"
run reg add 'HKCU\Software\Velior' /v Speed /d 9600 /f >/dev/null

# 2. A newer version replaces it in place.
status=0
run msiexec /i "Z:$work/velior-$arch-newer.msi" /qn >/dev/null || status=$?
[ $status -eq 0 ] || fail "the upgrade ended with $status"
[ "$(installed_versions)" = "$newer" ] || fail "after the upgrade installed: '$(installed_versions)', not only $newer"
[ -f "$unix_folder/velior.exe" ] && [ -f "$unix_folder/velior-cli.exe" ] || fail "the upgrade lost a program"
[ -n "$(shortcut)" ] || fail "the upgrade lost the shortcut"
path_has_folder || fail "the upgrade took the folder off the PATH"

# 3. Uninstalled: nothing left of it, the user's work kept.
status=0
run msiexec /x "Z:$work/velior-$arch-newer.msi" /qn >/dev/null || status=$?
[ $status -eq 0 ] || fail "msiexec /x /qn ended with $status"
[ ! -e "$unix_folder" ] || fail "$folder is left: $(ls "$unix_folder")"
[ -z "$(shortcut)" ] || fail "the shortcut is left"
! path_has_folder || fail "$folder is left on the PATH"
for key in 'HKLM\Software\Classes\Applications\velior.exe' 'HKLM\Software\Classes\Velior.Picture'; do
  ! run reg query "$key" >/dev/null 2>&1 || fail "$key is left"
done
! registry 'HKLM\Software\Classes\.png\OpenWithProgids' Velior.Picture >/dev/null || fail ".png still offers Velior"
[ -z "$(installed_versions)" ] || fail "still installed: $(installed_versions)"
[ -f "$journal/2027-01-05_00-00-00.txt" ] || fail "the user's journal is gone"
[ "$(registry 'HKCU\Software\Velior' Speed)" = 9600 ] || fail "the user's settings are gone"

[ $failures -eq 0 ] || exit 1
echo "velior-$arch.msi: installed, upgraded to $newer and removed silently under Wine"
