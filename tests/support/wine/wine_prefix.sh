# Sourced by the Windows leg of the tests: one Wine prefix for the whole run, in which COM1 to COMn
# are the links $VELIOR_WINE_LINKS/com1 to comn. A test points such a link at a pseudo-terminal
# (with_register.sh); the prefix never gives it a device of the machine.
# Windows are made by Wine's null graphics driver: the window tests run in-process without a display.
#
# Wine maps COM names through the registry key HKLM\Software\Wine\Ports. A link made in dosdevices
# alone is rewritten when Wine starts, and Wine then falls back to /dev/ttyS0, the kernel console
# on these machines; so the ports are set in the registry and checked once Wine has applied them.
# Wine also gives every serial device it finds (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*) the first
# COM name left free (COM25 for /dev/ttyS0 here). Wine makes its COM links and lists its ports
# (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM) once per server, and the server stays up for the run: once
# it has, every COM link that is not the harness's is removed with its entry in the list, so that
# the name leads to nothing. The check then refuses any COM name that leads anywhere else.

VELIOR_WINE_DIR=/usr/lib/wine
# Wine maps file names and console text through the Unix locale: a UTF-8 one whatever the machine
# has (the tests themselves run in the locale of tests/support/test_environment.cmake.in).
export LC_ALL=C.UTF-8
export WINEDEBUG=-all
# No winedbg: a test program that crashes ends at once and fails its test, instead of waiting in
# the debugger until CTest's time-out.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;winedbg.exe=d"

# velior_wine_start PREFIX LINKS PORTS [BITS]: a new prefix at PREFIX with COM1 to COM<PORTS> mapped
# to LINKS/com1 and so on; its wineserver stays up until velior_wine_stop. BITS is 64 (the default:
# wine64, a 64-bit prefix) or 32 (wine32, a 32-bit prefix, as a 32-bit Windows has); VELIOR_WINE
# then names the loader that runs the prefix's programs.
velior_wine_start() {
  export WINEPREFIX=$1 VELIOR_WINE_LINKS=$2
  local ports=$3 bits=${4:-64} n
  export VELIOR_WINE64=$VELIOR_WINE_DIR/wine64 VELIOR_WINESERVER=$VELIOR_WINE_DIR/wineserver
  case $bits in
    64) export VELIOR_WINE=$VELIOR_WINE64 WINEARCH=win64 ;;
    32) export VELIOR_WINE=$VELIOR_WINE_DIR/wine WINEARCH=win32 ;;
    *) echo "velior_wine_start: BITS is 32 or 64, not '$bits'" >&2; return 2 ;;
  esac
  rm -rf "$WINEPREFIX" "$VELIOR_WINE_LINKS"
  mkdir -p "$VELIOR_WINE_LINKS"
  "$VELIOR_WINE" cmd /c exit </dev/null >/dev/null 2>&1
  # A new prefix's first start links COM1 to /dev/ttyS0: gone at once, before the ports are set.
  rm -f "$WINEPREFIX"/dosdevices/com*
  {
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
    for n in $(seq 1 "$ports"); do printf '"COM%d"="%s/com%d"\n' "$n" "$VELIOR_WINE_LINKS" "$n"; done
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="null"\n'
  } >"$VELIOR_WINE_LINKS/ports.reg"
  "$VELIOR_WINE" regedit /S "$VELIOR_WINE_LINKS/ports.reg" </dev/null >/dev/null 2>&1
  velior_wine_stop
  "$VELIOR_WINESERVER" -w
  # A persistent server makes each program start in 0.1 s instead of 1 s. The first process starts
  # Wine's services, which keep its output open: CTest's test listing would wait for them. The
  # server lists all its objects when it is stopped: that goes to a log of its own.
  "$VELIOR_WINESERVER" -p >>"$VELIOR_WINE_LINKS/wineserver.log" 2>&1
  "$VELIOR_WINE" cmd /c exit </dev/null >/dev/null 2>&1
  velior_wine_unmap_strays
  velior_wine_check_ports "$ports" || { velior_wine_stop; return 1; }
}

# Removes every COM link Wine made to a device of the machine, and the port's entry in Windows'
# list of serial ports.
velior_wine_unmap_strays() {
  local link name device
  for link in "$WINEPREFIX"/dosdevices/com*; do
    case "$(readlink "$link")" in "$VELIOR_WINE_LINKS"/com*) continue ;; esac
    rm -f "$link"
    name=COM${link##*/com}
    device=$("$VELIOR_WINE" reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' </dev/null 2>/dev/null |
      tr -d '\r' | awk -v name="$name" '$2 == "REG_SZ" && $3 == name { print $1 }')
    [ -z "$device" ] ||
      "$VELIOR_WINE" reg delete 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v "$device" /f </dev/null >/dev/null 2>&1
  done
}

# velior_wine_check_ports PORTS: COM1 to COM<PORTS> lead to the harness's links, and no other COM
# name of the prefix leads anywhere (a device of the machine, such as the kernel console).
velior_wine_check_ports() {
  local ports=$1 n link target
  for n in $(seq 1 "$ports"); do
    if [ "$(readlink "$WINEPREFIX/dosdevices/com$n")" != "$VELIOR_WINE_LINKS/com$n" ]; then
      echo "Wine maps COM$n to '$(readlink "$WINEPREFIX/dosdevices/com$n")', not to $VELIOR_WINE_LINKS/com$n" >&2
      return 1
    fi
  done
  for link in "$WINEPREFIX"/dosdevices/com*; do
    [ -e "$link" ] || [ -L "$link" ] || continue
    n=${link##*/com}
    target=$(readlink "$link")
    if [ "$n" -gt "$ports" ] 2>/dev/null || [ "$target" != "$VELIOR_WINE_LINKS/com$n" ]; then
      echo "Wine maps COM$n to '$target', a device outside the test harness" >&2
      return 1
    fi
  done
}

velior_wine_stop() {
  "$VELIOR_WINESERVER" -k >>"$VELIOR_WINE_LINKS/wineserver.log" 2>&1 || true
}
