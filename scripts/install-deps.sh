#!/usr/bin/env bash
# Installs every Debian package Velior needs to build, test, benchmark and run its demo.
# Only what is missing is installed; apt-get update runs only when something must be installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
  libfontconfig-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
  xvfb xauth libjpeg-turbo-progs libjpeg62-turbo-dev
  dpkg-dev file desktop-file-utils groff-base
  fonts-dejavu-core
  g++-mingw-w64-x86-64-posix wine64 fonts-wine zip unzip nasm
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
if [ ${#missing[@]} -gt 0 ]; then
  echo "Устанавливаются пакеты: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Windows build's JPEG decoder: libjpeg-turbo, built statically by the project's Windows build
# (cmake/jpeg_library.cmake) from Debian's source package, the same release as the Linux build's
# libjpeg62-turbo, so that both decode a JPEG to the same pixels. The source is fetched from the
# archive the machine's packages come from, through a source list of its own, and unpacked into
# /usr/local/src/velior/libjpeg-turbo (again when Debian's release changes); the machine's apt
# configuration is left as it is.
jpeg_source=/usr/local/src/velior/libjpeg-turbo
jpeg_version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo-dev)
if [ "$(cat "$jpeg_source/.velior-version" 2>/dev/null)" != "$jpeg_version" ]; then
  apt_dir=$(mktemp -d)
  trap 'rm -rf "$apt_dir"' EXIT
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
  debian_targets() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 'Origin: Debian' |
      sort -u
  }
  # The archives' origins are known from their indexes, which a machine may have cleaned away.
  [ -n "$(debian_targets)" ] || "${sudo_cmd[@]}" apt-get update -qq
  debian_targets | while read -r uri release component; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
  done >"$apt_dir/parts/debian-src.list"
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
    -o Dir::State::Lists="$apt_dir/lists" -o APT::Sandbox::User=root)
  echo "Загружаются исходные тексты libjpeg-turbo для сборки под Windows" >&2
  apt-get "${apt_opts[@]}" update -qq
  (cd "$apt_dir" && apt-get "${apt_opts[@]}" source --download-only -qq "libjpeg-turbo=$jpeg_version" >/dev/null)
  "${sudo_cmd[@]}" rm -rf "$jpeg_source"
  "${sudo_cmd[@]}" mkdir -p "$(dirname "$jpeg_source")"
  # apt checked the files against the archive's signed index; the .dsc's own signature needs a
  # keyring the machine does not have.
  "${sudo_cmd[@]}" dpkg-source --no-check -x "$apt_dir"/libjpeg-turbo_*.dsc "$jpeg_source" >/dev/null
  echo "$jpeg_version" | "${sudo_cmd[@]}" tee "$jpeg_source/.velior-version" >/dev/null
fi
