#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build tried under Wine, against simulated telephones on 127.0.0.1 (the simulator
# is a Linux program): the cross-built core, phone-link and command-line tests; quillet-cli.exe
# end to end (fetch, print, push, verify, a wrong password), its print compared byte for byte
# with the Linux quillet-cli's, a profile folder outside the code page, lines read through a
# console, the scheduled task's definition; address books over https (CardDAV) and LDAP; the
# window under Wine on Xvfb, fitted to small screens; the installer and uninstaller.
#
#   scripts/windows/test.sh                 every step
#   QUILLET_WINDOWS_STEPS="unit cli" scripts/windows/test.sh
#                                           only the named steps (unit cli addressbook window
#                                           installer)
#
# Needs the Windows toolchain (scripts/windows/toolchain.sh; its --check says how to build it).
# Every Wine process runs in a fresh prefix with its own HOME, both removed at the end; every
# Wine call and wait is bounded (scripts/windows/bounds.sh), so a hang fails its step.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
# shellcheck source=scripts/windows/bounds.sh
. scripts/windows/bounds.sh
steps="${QUILLET_WINDOWS_STEPS:-unit cli addressbook window installer}"

scripts/windows/toolchain.sh --check

say() { echo "== windows: $*" >&2; }
fail() {
  echo "windows: FAILED: $*" >&2
  exit 1
}

say "build (preset windows) and the Linux simulator and quillet-cli (preset dev)"
scripts/windows/configure.sh
cmake --build --preset windows
cmake --preset dev >/dev/null
cmake --build --preset dev --target quillet-phone-sim quillet-cli quillet-test-ldap-page
bin="$root/build/windows/bin"
sim="$root/build/dev/tools/phone-sim/quillet-phone-sim"
linux_cli="$root/build/dev/src/cli/quillet-cli"

work="$(mktemp -d)"
cleanup() {
  WINEPREFIX="$work/prefix" stop_tracked
  rm -rf "$work"
}
trap cleanup EXIT

# Wine's own files stay in the work folder: prefix, HOME, XDG folders; no menu entries.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
say "fresh Wine prefix"
timeout --kill-after=10 300 wineboot -i >/dev/null 2>&1 || fail "wineboot did not set up the prefix"
wine_settle || fail "Wine did not end after setting up the prefix"
scripts/windows/prefix-fonts.sh

# start_sim VAR ARGS...: a simulated telephone on a free port; its address in VAR.
start_sim() {
  local var="$1" out="$work/$1.out"
  shift
  "$sim" --port 0 "$@" >"$out" 2>>"$work/sims.log" &
  track $!
  wait_for 10 grep -q '^Listening on http://' "$out" || true
  local address
  address="$(sed -n 's#^Listening on http://\([^/ ]*\).*#\1#p' "$out" | head -n 1)"
  [ -n "$address" ] || fail "the simulated telephone did not start ($*)"
  export "$var=$address"
}
start_sim QUILLET_SIM_OPEN
start_sim QUILLET_SIM_BASIC --user admin --password geheim --auth basic
start_sim QUILLET_SIM_DIGEST --user admin --password geheim --auth digest

wine_cli() { bounded_wine "$bin/quillet-cli.exe" "$@"; }

step_unit() {
  say "core, phone-link and command-line tests under Wine"
  ctest --preset windows --output-on-failure
}

step_cli() {
  say "quillet-cli.exe end to end"
  local out="$work/cli" status
  mkdir -p "$out"
  # print: the same bytes as the Linux quillet-cli's, from the same telephone.
  "$linux_cli" fetch "$QUILLET_SIM_OPEN" print >"$out/linux.txt"
  wine_cli fetch "$QUILLET_SIM_OPEN" print >"$out/windows.txt"
  cmp "$out/linux.txt" "$out/windows.txt" || fail "print differs from the Linux quillet-cli's"
  # Names in twenty scripts come out as on Linux: the Windows ICU is cut down, Linux's is whole.
  local names="$root/tests/data/contacts/many_scripts.csv"
  "$linux_cli" import "$names" print >"$out/linux-names.txt" 2>/dev/null
  wine_cli import "$(winpath "$names")" print >"$out/windows-names.txt" 2>/dev/null
  cmp "$out/linux-names.txt" "$out/windows-names.txt" ||
    fail "names in other scripts differ from the Linux quillet-cli's"
  # Numbers by a number profile come out as on Linux: libphonenumber cross-built, the same
  # numbering plans; each form and an outside line.
  local numbers="$root/tests/data/contacts/number_profile.vcf" profile
  for profile in "--region NL" "--region NL --outside-line 0" "--region US" \
    "--region NL --number-form international"; do
    # shellcheck disable=SC2086
    "$linux_cli" $profile import "$numbers" print >"$out/linux-numbers.txt" 2>/dev/null
    # shellcheck disable=SC2086
    wine_cli $profile import "$(winpath "$numbers")" print >"$out/windows-numbers.txt" 2>/dev/null
    cmp "$out/linux-numbers.txt" "$out/windows-numbers.txt" ||
      fail "numbers with $profile differ from the Linux quillet-cli's"
  done
  grep -q $'^1;Zo\xeb O\x27Brien x1234 (werk);+31205550101\r$' "$out/windows-numbers.txt" ||
    fail "quillet-cli.exe did not apply the number profile: $(head -3 "$out/windows-numbers.txt")"
  # push and verify with Digest, the password from the environment; then read it back.
  printf '1;Zo\xeb;0201234567\r\n2;Piet;112\r\n' >"$out/Telefoonlijst Zo$(printf '\xc3\xab').qlf"
  local file
  file="$(winpath "$out/Telefoonlijst Zo$(printf '\xc3\xab').qlf")"
  QUILLET_PASSWORD=geheim wine_cli --user admin load "$file" push "$QUILLET_SIM_DIGEST" \
    verify "$QUILLET_SIM_DIGEST" 2>"$out/push.log" || fail "push and verify: $(cat "$out/push.log")"
  QUILLET_PASSWORD=geheim "$linux_cli" --user admin fetch "$QUILLET_SIM_DIGEST" print >"$out/back.txt"
  head -c 40 "$out/back.txt" | LC_ALL=C grep -q $'^1;Zo\xeb;0201234567\r$' ||
    fail "the telephone does not hold what quillet-cli.exe pushed"
  # A wrong password: exit status 1 and the reason, never the password.
  status=0
  QUILLET_PASSWORD=falsch wine_cli --user admin fetch "$QUILLET_SIM_BASIC" 2>"$out/wrong.log" || status=$?
  [ "$status" -eq 1 ] || fail "a wrong password gave exit status $status"
  grep -q "did not accept the user name and password" "$out/wrong.log" ||
    fail "a wrong password was not reported: $(cat "$out/wrong.log")"
  ! grep -q falsch "$out/wrong.log" || fail "the password was shown"
  cli_places
  # The scheduled task's definition is one the Task Scheduler takes.
  local task
  task="$(winpath "$root/packaging/windows/quillet-addressbook.xml")"
  bounded_wine schtasks /Create /XML "$task" /TN "Quillet address book" /F >/dev/null 2>&1 ||
    fail "schtasks did not take packaging/windows/quillet-addressbook.xml"
  bounded_wine schtasks /Query /TN "Quillet address book" >/dev/null 2>&1 ||
    fail "the scheduled task was not registered"
  local version
  version="$(wine_cli --version)"
  [[ "$version" == "quillet-cli "* ]] || fail "quillet-cli.exe --version gave: $version"
}

# A profile folder whose name the ANSI code page cannot write: the history is kept in it and
# listed with its path whole, as UTF-8 into a file and on a console; an error line naming such a
# file reads whole on a console too (Wine's console passes what it shows on to the terminal).
cli_places() {
  local out="$work/cli" name="Zo$(printf '\xc3\xab') $(printf '\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd')"
  mkdir -p "$WINEPREFIX/drive_c/users/$name/AppData/Local"
  local app="C:\\users\\$name\\AppData\\Local" cli file
  cli="$(winpath "$bin/quillet-cli.exe")"
  # A name without blanks: it goes through cmd's command line below.
  cp "$out/Telefoonlijst Zo$(printf '\xc3\xab').qlf" "$out/zoe.qlf"
  file="$(winpath "$out/zoe.qlf")"
  # Wine gives every program its own LOCALAPPDATA: cmd sets it for quillet-cli.exe.
  local in_profile="set LOCALAPPDATA=$app&& $cli"
  LC_ALL=C.UTF-8 QUILLET_PASSWORD=geheim bounded_wine cmd /c \
    "$in_profile --user admin load $file push $QUILLET_SIM_DIGEST" 2>"$out/kept.log" ||
    fail "a push with LOCALAPPDATA=$app: $(cat "$out/kept.log")"
  LC_ALL=C.UTF-8 bounded_wine cmd /c "$in_profile history $QUILLET_SIM_DIGEST" \
    >"$out/history.txt" || fail "history with LOCALAPPDATA=$app"
  grep -qF "$name\\AppData\\Local\\quillet\\history\\" "$out/history.txt" ||
    fail "the history was not kept under $app: $(cat "$out/history.txt")"
  # On a console: script gives Wine a terminal, so the program's streams are a console.
  # A wide terminal, so that the console does not wrap a long path.
  printf '%s\n' "export LC_ALL=C.UTF-8" "stty cols 400" \
    "timeout 120 wine cmd /c '$in_profile history $QUILLET_SIM_DIGEST'" \
    "timeout 120 wine '$bin/quillet-cli.exe' load 'C:\\$name.qlf'" >"$out/console.sh"
  timeout 300 script -qec "sh '$out/console.sh'" /dev/null >"$out/console.txt" 2>&1 || true
  grep -qF "$name\\AppData\\Local\\quillet\\history\\" "$out/console.txt" ||
    fail "a history path on a console is not whole: $(cat "$out/console.txt")"
  grep -qF "Cannot open file \"C:\\$name.qlf\"" "$out/console.txt" ||
    fail "an error line on a console is not whole: $(cat "$out/console.txt")"
}

step_addressbook() {
  say "address books from quillet-cli.exe: CardDAV over https, LDAP"
  scripts/windows/addressbook-test.sh "$bin/quillet-cli.exe" "$work/addressbook" \
    "$root/build/dev/tests/addressbook/quillet-test-ldap-page" "$linux_cli"
}

step_window() {
  say "the window under Wine on Xvfb"
  scripts/windows/window-test.sh "$bin/quillet.exe" "$sim" "$work/window"
  scripts/windows/screen-fit-test.sh "$bin/quillet.exe" "$work/screen-fit"
}

step_installer() {
  say "the installer: silent install, the installed quillet-cli.exe, uninstall"
  scripts/windows/package.sh
  scripts/windows/installer-test.sh "$root/build/windows/quillet-1.0.0-win64-setup.exe" \
    "$QUILLET_SIM_OPEN" "$bin/credentials.exe"
}

for step in $steps; do
  started=$SECONDS
  "step_$step"
  say "$step: $((SECONDS - started)) s"
done
say "all passed"
