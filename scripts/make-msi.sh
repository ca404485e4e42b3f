#!/usr/bin/env bash
# Builds the Windows Installer package of one Windows build with wixl (packaging/windows/velior.wxs):
#   scripts/make-msi.sh BUILD x64|x86 OUT.msi [VERSION]
# BUILD is a mingw-w64 build folder with velior.exe and velior-cli.exe built; the programs are packed
# stripped. The package's name, version and maker come from the build's version record
# (res/program.h, from res/program.h.in); VERSION packs the same programs as another version.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 arch=$2 out=$3
case $arch in
  x64) triplet=x86_64-w64-mingw32 ;;
  x86) triplet=i686-w64-mingw32 ;;
  *) echo "usage: scripts/make-msi.sh BUILD x64|x86 OUT.msi [VERSION]" >&2; exit 2 ;;
esac

# record NAME: the text of the definition NAME in the version record.
record() { sed -n "s/^#define $1 \"\(.*\)\"$/\1/p" "$build/res/program.h"; }
version=${4:-$(record VELIOR_VERSION)} name=$(record VELIOR_PROGRAM_NAME) manufacturer=$(record VELIOR_MANUFACTURER)
[ -n "$version" ] && [ -n "$name" ] && [ -n "$manufacturer" ] || { echo "make-msi: no version record in $build" >&2; exit 1; }

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
"$triplet-strip" -o "$staging/velior.exe" "$build/src/win32/velior.exe"
"$triplet-strip" -o "$staging/velior-cli.exe" "$build/src/cli/velior-cli.exe"
cp res/icons/velior.ico packaging/windows/velior.wxs "$staging/"
# wixl takes the files named in the package from the folder it runs in.
(cd "$staging" && wixl -a "$arch" -o "$staging/package.msi" \
  -D Arch="$arch" -D Version="$version" -D ProductName="$name" -D Manufacturer="$manufacturer" velior.wxs)

# The folder goes on the system PATH (after what is there; taken off again when uninstalled)
# through the Environment table, which wixl does not write: added here, with its two standard
# actions at their usual places in the sequence.
msibuild "$staging/package.msi" \
  -q "CREATE TABLE \`Environment\` (\`Environment\` CHAR(72) NOT NULL, \`Name\` CHAR(255) NOT NULL LOCALIZABLE, \`Value\` CHAR(255) LOCALIZABLE, \`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`Environment\`)" \
  -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('VeliorOnPath', '=-*PATH', '[~];[INSTALLDIR]', 'Cli')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)"
mv "$staging/package.msi" "$out"
