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
# package's Depends; gettext, whose msgfmt compiles the catalogues of texts into the programs and
# whose xgettext and msgcmp the catalogue test runs.
build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libfontconfig-dev libfreetype-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev
  libjpeg62-turbo-dev
  dpkg-dev file
  gettext
)
# The cross-compilers of both widths, GoogleTest's sources (the Windows tests build it), Wine of both
# widths (wine32 from Debian's i386 architecture, which is added for it) and its fonts for the
# Windows tests and screenshots, and g++-multilib for the 32-bit modem-line library that the 32-bit
# Wine preloads; zip for the Windows zip, wixl and msitools for the MSI packages; nasm, and Debian's
# libjpeg-turbo and FreeType (their versions name the source packages), for the JPEG decoder and the
# text rasteriser the Windows build compiles.
windows_packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64 wine32:i386 g++-multilib
  fonts-wine zip unzip wixl msitools
  nasm libjpeg62-turbo-dev libfreetype-dev
)
# Beyond both: the Qt plugins and translations the tests load, the benchmarks' library, a virtual
# display, djpeg (the picture load's yardstick), the package check's tools, man-db's man (the manual
# pages are read with it in each language), the tests' fonts (the text logos' golden dots are drawn
# in DejaVu Sans and PT Sans), the locales' sources from which the tests make the Russian, Ukrainian
# and English locales they run in, clang and its libFuzzer for the fuzz targets, Python for the
# checks that read the README and the policy template.
test_packages=(
  qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
  libbenchmark-dev
  xvfb xauth libjpeg-turbo-progs
  desktop-file-utils groff-base man-db
  locales
  fonts-dejavu-core fonts-paratype
  clang-14 libclang-rt-14-dev
  python3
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

as_root=()
[ "$(id -u)" -eq 0 ] || ! command -v sudo >/dev/null || as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    if [ ${#as_root[@]} -eq 0 ]; then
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
  fi
  echo "Устанавливаются пакеты: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # A package of another architecture (wine32:i386) needs that architecture in dpkg first.
  for package in "${missing[@]}"; do
    architecture=${package#*:}
    [ "$architecture" != "$package" ] || continue
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      "${as_root[@]}" dpkg --add-architecture "$architecture"
  done
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# What the Windows build compiles from Debian's source packages, the same releases as the Linux
# build's libraries, so that both give the same pixels and dots: libjpeg-turbo
# (cmake/jpeg_library.cmake) and FreeType (cmake/freetype.cmake). Each is fetched from the archive
# the machine's packages come from, through a source list of its own (the machine's apt
# configuration is left as it is), and unpacked into /usr/local/src/velior/NAME, again when
# Debian's release changes.
sources_folder=/usr/local/src/velior

# debian_source NAME BINARY: the source package NAME of the installed package BINARY's version.
debian_source() {
  local name=$1 version destination apt_dir apt_opts
  version=$(dpkg-query -W -f='${source:Version}' "$2")
  destination=$sources_folder/$name
  [ "$(cat "$destination/.velior-version" 2>/dev/null)" != "$version" ] || return 0
  apt_dir=$(mktemp -d)
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
  debian_targets() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 'Origin: Debian' |
      sort -u
  }
  # The archives' origins are known from their indexes, which a machine may have cleaned away.
  [ -n "$(debian_targets)" ] || "${as_root[@]}" apt-get update -qq
  debian_targets | while read -r uri release component; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
  done >"$apt_dir/parts/debian-src.list"
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
    -o Dir::State::Lists="$apt_dir/lists" -o APT::Sandbox::User=root)
  echo "Загружаются исходные тексты $name для сборки под Windows" >&2
  apt-get "${apt_opts[@]}" update -qq
  (cd "$apt_dir" && apt-get "${apt_opts[@]}" source --download-only -qq "$name=$version" >/dev/null)
  "${as_root[@]}" rm -rf "$destination"
  "${as_root[@]}" mkdir -p "$sources_folder"
  # apt checked the files against the archive's signed index; the .dsc's own signature needs a
  # keyring the machine does not have. Debian's patches are applied as the package applies them.
  "${as_root[@]}" dpkg-source --no-check --no-copy -x "$apt_dir/${name}_"*.dsc "$destination" >/dev/null
  echo "$version" | "${as_root[@]}" tee "$destination/.velior-version" >/dev/null
  rm -rf "$apt_dir"
}

if [ "$windows" = yes ]; then
  debian_source libjpeg-turbo libjpeg62-turbo-dev
  debian_source freetype libfreetype-dev
fi
