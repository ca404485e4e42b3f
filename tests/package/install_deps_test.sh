#!/usr/bin/env bash
# scripts/install-deps.sh on a machine where nothing is installed yet (a dpkg-query that knows no
# package), run by a user who is not root and has no sudo: each choice names the packages it would
# install, says in Russian and English how to run it instead, and exits 2 without touching apt.
# As root, the script is run as the user nobody.
#   install_deps_test.sh INSTALL_DEPS_SH
set -euo pipefail
install_deps=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A PATH with what the script uses and neither sudo nor apt-get.
mkdir "$work/bin"
for tool in bash grep id realpath cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod 755 "$work/bin/dpkg-query"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

# check OPTIONS WANTED UNWANTED: the packages named with OPTIONS include every one of WANTED and
# none of UNWANTED.
check() {
  local options=$1 wanted=$2 unwanted=$3 status=0 package
  "${as_user[@]}" env -i PATH="$work/bin" "$install_deps" $options >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "'$options': exit $status, not 2: $(cat "$work/err")"
  local named
  named=" $(sed -n 's/^Не хватает пакетов Debian: //p' "$work/err") "
  for package in $wanted; do [[ $named == *" $package "* ]] || fail "'$options' does not install $package: $named"; done
  for package in $unwanted; do [[ $named != *" $package "* ]] || fail "'$options' installs $package"; done
  grep -qF "Debian packages are missing: ${named:1:-1}" "$work/err" || fail "'$options': no English list"
  grep -qF "su -c '$install_deps${options:+ $options}'" "$work/err" || fail "'$options': no word of su: $(cat "$work/err")"
  grep -qF "run: sudo $install_deps${options:+ $options}" "$work/err" || fail "'$options': no word of sudo"
  grep -qF "Запустите от root" "$work/err" || fail "'$options': no Russian advice"
}

linux="g++ cmake qt6-base-dev dpkg-dev"
windows="g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64 wine32:i386 wixl"
rest="clang-14 xvfb libbenchmark-dev"
check "--build" "$linux" "$windows $rest"
check "--windows" "$windows" "$linux $rest"
check "--build --windows" "$linux $windows" "$rest"
check "--test" "$linux $windows $rest" ""
check "" "$linux $windows $rest" ""

status=0
"$install_deps" --all >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -q '^usage: ' "$work/err" || fail "an unknown option: exit $status, $(cat "$work/err")"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps.sh: each choice names its packages and, without root or sudo, says how to run it"
