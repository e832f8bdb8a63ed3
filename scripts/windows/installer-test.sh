#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine: scripts/windows/installer-test.sh SETUP_EXE
# A silent install per user, the installed quillet-cli.exe --version, the Start-menu entry, the
# ".qlf" file type and the Apps entry; then a silent uninstall, after which none of it is left
# (the settings key is kept, as a silent uninstall keeps settings). The caller provides a fresh
# WINEPREFIX.
set -euo pipefail
setup="$1"
fail() {
  echo "installer test: FAILED: $*" >&2
  exit 1
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillet'
local_appdata="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"
folder="$(winepath -u "$local_appdata\\Programs\\Quillet" 2>/dev/null)"
start_menu="$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)"

# A setting the uninstaller must keep.
wine reg add 'HKCU\Software\Quillet\Form1' /v C_File /d '-1|lijst.qlf' /f >/dev/null 2>&1

wine "$setup" /S
wineserver -w
[ -f "$folder/quillet.exe" ] && [ -f "$folder/quillet-cli.exe" ] || fail "nothing installed in $folder"
version="$(wine "$folder/quillet-cli.exe" --version)"
[[ "$version" == "quillet-cli "* ]] || fail "the installed quillet-cli.exe --version gave: $version"
[ -f "$start_menu/Quillet.lnk" ] || fail "no Start-menu entry"
wine reg query 'HKCU\Software\Classes\.qlf' 2>/dev/null | grep -q 'Quillet.qlf' || fail ".qlf not registered"
wine reg query "$uninstall_key" 2>/dev/null | grep -q 'UninstallString' || fail "not listed in Apps"

wine "$folder/uninstall.exe" /S
# The uninstaller copies itself elsewhere and runs from there: wait until it has finished.
for _ in $(seq 60); do
  [ ! -e "$folder" ] && break
  sleep 0.5
done
wineserver -w
[ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
[ ! -e "$start_menu/Quillet.lnk" ] || fail "the Start-menu entry is left"
! wine reg query 'HKCU\Software\Classes\.qlf' >/dev/null 2>&1 || fail ".qlf is still registered"
! wine reg query 'HKCU\Software\Classes\Quillet.qlf' >/dev/null 2>&1 || fail "Quillet.qlf is left"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "still listed in Apps"
wine reg query 'HKCU\Software\Quillet\Form1' 2>/dev/null | grep -q C_File ||
  fail "the silent uninstall removed the settings"
echo "installer test: passed" >&2
