#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine:
#   scripts/windows/installer-test.sh SETUP_EXE TELEPHONE CREDENTIALS_EXE
# A silent install per user; the installed quillet-cli.exe's --version, an import that needs ICU
# and a fetch from the (simulated) TELEPHONE, which needs libcurl; the Start-menu entry, the
# ".qlf" file type and the Apps entry. Then a silent uninstall, after which the prefix's files
# and the user's registry keys are as before the install (the settings key is kept, as a silent
# uninstall keeps settings). Then an install and an uninstall with the settings
# (/Instellingen): the settings key, the remembered passwords (the "Quillet/..." credentials,
# through CREDENTIALS_EXE, tests/support/credentials_windows.cpp) and the address-book cache
# go; the history and another program's credential stay. The caller provides a fresh
# WINEPREFIX. Every wait is bounded.
set -euo pipefail
setup="$1" telephone="$2" credentials="$3"
# shellcheck source=scripts/windows/bounds.sh
. "$(dirname "$0")/bounds.sh"
fail() {
  echo "installer test: FAILED: $*" >&2
  exit 1
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillet'
# windows_folder VARIABLE SUBFOLDER: the Linux path of %VARIABLE%\SUBFOLDER.
windows_folder() {
  bounded_wine winepath -u "$(bounded_wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')\\$2" 2>/dev/null
}
folder="$(windows_folder LOCALAPPDATA 'Programs\Quillet')"
start_menu="$(windows_folder APPDATA 'Microsoft\Windows\Start Menu\Programs')"
has_key() { bounded_wine reg query "$1" >/dev/null 2>&1; }

# What the prefix holds: its files (but the temporary folders, where the uninstaller runs a copy
# of itself that Windows removes at the next start) and the keys of the user's registry.
prefix_state() {
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | sort)
  sed -n 's/^\(\[[^]]*\]\).*/\1/p' "$WINEPREFIX/user.reg" | sort
}

# A setting the uninstaller must keep; the user's file types key, which every Windows has.
bounded_wine reg add 'HKCU\Software\Quillet\Form1' /v C_File /d '-1|lijst.qlf' /f >/dev/null 2>&1
bounded_wine reg add 'HKCU\Software\Classes' /f >/dev/null 2>&1
# The program set to English: the installer (and uninstaller) speak its language.
bounded_wine reg add 'HKCU\Software\Quillet\Office' /v Language /d en /f >/dev/null 2>&1
wine_settle || fail "Wine did not end before the install"
before="$(prefix_state)"

bounded_wine "$setup" /S || fail "the silent install failed"
wine_settle || fail "the installer did not end"
if [ ! -f "$folder/quillet.exe" ] || [ ! -f "$folder/quillet-cli.exe" ]; then
  fail "nothing installed in $folder"
fi
version="$(bounded_wine "$folder/quillet-cli.exe" --version)"
[[ "$version" == "quillet-cli "* ]] || fail "the installed quillet-cli.exe --version gave: $version"
# ICU is opened only for a text the code page lacks: a Cyrillic name shows that its libraries
# were installed beside the program.
contacts="$(mktemp -d)"
trap 'rm -rf "$contacts"' EXIT
printf 'Name,Phone\r\n\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xd0\x9f\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2,0201\r\n' \
  >"$contacts/contacts.csv"
printed="$(bounded_wine "$folder/quillet-cli.exe" import "$(winpath "$contacts/contacts.csv")" print 2>/dev/null | tr -d '\r')"
grep -q "Ivan Petrov;0201" <<<"$printed" || fail "the installed program did not transliterate with ICU: $printed"
# The numbers module (libphonenumber inside) is opened for a number profile.
printed="$(bounded_wine "$folder/quillet-cli.exe" --region NL import "$(winpath "$contacts/contacts.csv")" print 2>/dev/null | tr -d '\r')"
grep -q "Ivan Petrov;0201" <<<"$printed" || fail "the installed program has no number rules: $printed"
printf 'Name,Phone\r\nJan,+31 20 555 0101\r\n' >"$contacts/numbers.csv"
printed="$(bounded_wine "$folder/quillet-cli.exe" --region NL import "$(winpath "$contacts/numbers.csv")" print 2>/dev/null | tr -d '\r')"
grep -q "Jan;0205550101" <<<"$printed" || fail "the installed program did not apply the number profile: $printed"
# libcurl too is opened on the first request.
bounded_wine "$folder/quillet-cli.exe" fetch "$telephone" print >"$contacts/fetched.txt" 2>&1 ||
  fail "the installed program could not fetch from $telephone: $(cat "$contacts/fetched.txt")"
[ -f "$start_menu/Quillet.lnk" ] || fail "no Start-menu entry"
# What reg printed (and its status) goes into the failure, so that a failure says why.
registered="$(bounded_wine reg query 'HKCU\Software\Classes\.qlf' 2>&1; echo "status $?")"
grep -q 'Quillet.qlf' <<<"$registered" || fail ".qlf not registered: $(tr -d '\r' <<<"$registered")"
named="$(bounded_wine reg query 'HKCU\Software\Classes\Quillet.qlf' 2>&1; echo "status $?")"
grep -q 'Quillet phonebook' <<<"$named" ||
  fail "the installer did not take the program's language (English): $(tr -d '\r' <<<"$named")"
listed="$(bounded_wine reg query "$uninstall_key" 2>&1; echo "status $?")"
grep -q 'UninstallString' <<<"$listed" || fail "not listed in Apps: $(tr -d '\r' <<<"$listed")"

bounded_wine "$folder/uninstall.exe" /S || fail "the silent uninstall failed"
# The uninstaller copies itself elsewhere and runs from there: wait until it has finished.
wait_for 30 test ! -e "$folder" || fail "left behind: $(find "$folder")"
wine_settle || fail "the uninstaller did not end"
[ ! -e "$start_menu/Quillet.lnk" ] || fail "the Start-menu entry is left"
! has_key 'HKCU\Software\Classes\.qlf' || fail ".qlf is still registered"
! has_key 'HKCU\Software\Classes\Quillet.qlf' || fail "Quillet.qlf is left"
! has_key "$uninstall_key" || fail "still listed in Apps"
bounded_wine reg query 'HKCU\Software\Quillet\Form1' 2>/dev/null | grep -q C_File ||
  fail "the silent uninstall removed the settings"
wine_settle || fail "Wine did not end after the uninstall"
after="$(prefix_state)"
[ "$before" = "$after" ] ||
  fail "the uninstall left the prefix changed: $(diff <(echo "$before") <(echo "$after") || true)"

# With the settings: what the program remembered goes, the history stays.
data="$(windows_folder LOCALAPPDATA quillet)"
mkdir -p "$data/cache" "$data/history/127.0.0.1_80"
echo cached >"$data/cache/source"
printf '1;Anna;0201\r\n' >"$data/history/127.0.0.1_80/1.qlf"
for name in Quillet/127.0.0.1:80 "Quillet/ldap://127.0.0.1:389/dc=x" Other/127.0.0.1:80; do
  bounded_wine "$credentials" add "$name" || fail "credentials.exe could not add $name"
done
credentials_named() { bounded_wine "$credentials" list "$1" 2>/dev/null | tr -d '\r'; }
[ "$(credentials_named Quillet/ | wc -l)" -eq 2 ] || fail "the credentials were not added"
bounded_wine "$setup" /S || fail "the second silent install failed"
wine_settle || fail "the installer did not end"
bounded_wine "$folder/uninstall.exe" /S /Instellingen || fail "the uninstall with settings failed"
wait_for 30 test ! -e "$folder" || fail "left behind: $(find "$folder")"
wine_settle || fail "the uninstaller did not end"
! has_key 'HKCU\Software\Quillet' || fail "the uninstall with settings kept the settings"
[ -z "$(credentials_named Quillet/)" ] || fail "remembered passwords are left: $(credentials_named Quillet/)"
[ "$(credentials_named Other/)" = Other/127.0.0.1:80 ] || fail "another program's credential was removed"
[ ! -e "$data/cache" ] || fail "the address-book cache is left: $(find "$data/cache")"
[ -f "$data/history/127.0.0.1_80/1.qlf" ] || fail "the history was removed"
echo "installer test: passed" >&2
