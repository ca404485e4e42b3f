#!/usr/bin/env bash
# Installs every Debian package Velior needs to build, test, benchmark and run its demo.
# Only what is missing is installed; apt-get update runs only when something must be installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
  libfontconfig-dev libfreetype-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
  xvfb xauth libjpeg-turbo-progs
  dpkg-dev file desktop-file-utils groff-base
  fonts-dejavu-core fonts-paratype
  g++-mingw-w64-x86-64-posix wine64 fonts-wine zip unzip
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Устанавливаются пакеты: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# FreeType for the mingw-w64 build, which has no Debian package: Debian's own source package (the
# version the Linux build links), unpacked once into third_party-src/freetype (ignored by git) and
# compiled statically by the Windows build. apt-get source needs a deb-src entry: one for the same
# archive as the machine's deb entries is added when there is none.
freetype_src="$(cd "$(dirname "$0")/.." && pwd)/third_party-src/freetype"
if [ ! -f "$freetype_src/CMakeLists.txt" ]; then
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  mkdir -p "$(dirname "$freetype_src")"
  unpacked=$(mktemp -d "$(dirname "$freetype_src")/.freetype.XXXXXX")
  (cd "$unpacked" && apt-get source -qq --only-source freetype >/dev/null)
  rm -rf "$freetype_src"
  mv "$unpacked"/freetype-*/ "$freetype_src"
  rm -rf "$unpacked"
fi
