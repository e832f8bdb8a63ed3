#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows release and packs it:
#   build/windows/quillet-VERSION-win64-setup.exe   the installer (NSIS; per user, /S silent)
#   build/windows/quillet-VERSION-win64.zip         the same program folder, portable
# Needs the Windows toolchain (scripts/windows/toolchain.sh). Prints the two paths.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/windows/toolchain.sh --check
version="$(sed -n 's/^project(Quillet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
out=build/windows
scripts/windows/configure.sh
cmake --build --preset windows --target quillet quillet-cli

# The program folder: what `cmake --install` puts there, stripped.
package="$out/package"
stage="$package/Quillet"
rm -rf "$package"
cmake --install "$out" --prefix "$stage" >/dev/null
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# The uninstaller removes exactly these files and then the folders, deepest first.
files="$package/files.nsh"
(
  cd "$stage"
  find . -type f | sort | sed 's#^\./##; s#/#\\#g' | while IFS= read -r f; do
    printf '  Delete "$INSTDIR\\%s"\n' "$f"
  done
  find . -mindepth 1 -type d | sort -r | sed 's#^\./##; s#/#\\#g' | while IFS= read -r d; do
    printf '  RMDir "$INSTDIR\\%s"\n' "$d"
  done
) >"$files"

setup="$out/quillet-$version-win64-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DFILES="$PWD/$files" \
  -DICON="$PWD/packaging/windows/quillet.ico" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" \
  -DOUTFILE="$PWD/$setup" packaging/windows/installer.nsi

zip="$out/quillet-$version-win64.zip"
rm -f "$zip"
(cd "$package" && zip -qr -9 "../$(basename "$zip")" Quillet)
echo "$setup"
echo "$zip"
