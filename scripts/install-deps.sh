#!/usr/bin/env bash
# Installs the Debian packages Velior needs, for one or more of:
#   --build    the Linux programs and their Debian package (the README's Installing);
#   --windows  the cross-build for Windows with mingw-w64 and Wine to run it;
#   --test     everything test.sh, run.sh and the benchmarks need: both of the above and the rest.
# With no option: --test. Only what is missing is installed; apt-get update runs only when something
# must be installed.
set -euo pipefail

usage="usage: scripts/install-deps.sh [--build] [--windows] [--test]"

# The compiler and build tools; Qt (its headers, libraries, moc and rcc); what src/ includes or links;
# GoogleTest and GoogleMock, whose targets every configured build defines (the tests are part of it,
# even when only the programs are built); dpkg-shlibdeps and file, with which CPack computes the
# package's Depends.
build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libfontconfig-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev
  dpkg-dev file
)
# The cross-compiler, GoogleTest's sources (the Windows tests build it), Wine and its fonts for the
# Windows tests and screenshots, zip for the Windows zip.
windows_packages=(
  g++-mingw-w64-x86-64-posix googletest wine64 fonts-wine zip unzip
)
# Beyond both: the Qt plugins and translations the tests load, the benchmarks' library, a virtual
# display, djpeg (the picture load's yardstick), the package check's tools, the tests' font, clang
# and its libFuzzer for the fuzz targets.
test_packages=(
  qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
  libbenchmark-dev
  xvfb xauth libjpeg-turbo-progs
  desktop-file-utils groff-base
  fonts-dejavu-core
  clang-14 libclang-rt-14-dev
)

build=no windows=no tests=no
for option in "$@"; do
  case $option in
    --build) build=yes ;;
    --windows) windows=yes ;;
    --test) build=yes windows=yes tests=yes ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || build=yes windows=yes tests=yes

packages=()
[ "$build" = no ] || packages+=("${build_packages[@]}")
[ "$windows" = no ] || packages+=("${windows_packages[@]}")
[ "$tests" = no ] || packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      again="$(realpath "$0")${*:+ $*}"
      cat >&2 <<EOF
Не хватает пакетов Debian: ${missing[*]}
Установить их может только root, а sudo здесь нет. Запустите от root:
  su -c '$again'
или установите sudo и запустите: sudo $again
Debian packages are missing: ${missing[*]}
Only root can install them, and there is no sudo here. Run as root:
  su -c '$again'
or install sudo and run: sudo $again
EOF
      exit 2
    fi
    as_root=(sudo)
  fi
  echo "Устанавливаются пакеты: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# What the Windows build needs beyond Debian's packages (sources cross-built with mingw-w64 once the
# packages above are in) follows here, for --windows and --test: [ "$windows" = no ] || ...
