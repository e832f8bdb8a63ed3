#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it as a Debian user would meet it: lintian, the desktop
# entry and AppStream metadata validators, then an install on this machine, the installed
# programs, manual pages and bash completion, and a removal that leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(scripts/package.sh)
version=$(dpkg-deb --field "$deb" Version)
echo "== $deb" >&2

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

work=$(mktemp -d)
installed_here=0
cleanup() {
  if [ "$installed_here" -eq 1 ]; then
    $sudo apt-get purge -y -q quillet >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "package-check: $*" >&2
  exit 1
}

echo "== lintian" >&2
# Warnings fail too: a warning the package has to keep needs an override with its reason in
# an installed lintian overrides file. Informational tags are shown, not failed on, except the
# hardening ones: the programs are built with Debian's hardening flags.
lintian --fail-on error,warning --display-info "$deb" | tee "$work/lintian.txt"
if grep -q ' hardening-' "$work/lintian.txt"; then
  fail "lintian finds programs without the hardening flags"
fi

echo "== desktop entry and AppStream metadata, as packaged" >&2
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quillet.desktop"
for metainfo in "$work"/root/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo"
done

echo "== hardening of the programs" >&2
# PIE, stack protector, fortified calls, read-only relocations, immediate binding: what
# dpkg-buildflags gives with hardening=+all on Debian 12. Its dpkg has no branch protection
# feature yet (-fcf-protection comes with dpkg 1.22), so that check is left out.
for program in quillet quillet-cli quillet-phone-sim; do
  hardening-check --nocfprotection "$work/root/usr/bin/$program" >&2 ||
    fail "hardening-check $program"
done

if dpkg-query -W -f='${Status}' quillet 2>/dev/null | grep -q 'install ok installed'; then
  echo "package-check: quillet is installed on this machine; install and removal not tried" >&2
  exit 0
fi

echo "== install" >&2
export DEBIAN_FRONTEND=noninteractive
installed_here=1
$sudo apt-get install -y -q "$(realpath "$deb")" >/dev/null
dpkg-query -W -f='${Status}\n' quillet | grep -qx 'install ok installed' || fail "not installed"

[ "$(/usr/bin/quillet-cli --version)" = "quillet-cli $version" ] || fail "quillet-cli --version"
[ "$(/usr/bin/quillet-phone-sim --version)" = "quillet-phone-sim $version" ] ||
  fail "quillet-phone-sim --version"
for page in quillet quillet-cli quillet-phone-sim; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page"
done

echo "== bash completion" >&2
mkdir "$work/files"
touch "$work/files/"{a.qlf,b.vcf,c.csv,d.txt,phones.txt}
# Each case: the words typed (the last one is being completed) | the completions expected.
cases=(
  "pu|push"
  "--ke|--keep-going"
  "--jobs 4 sa|save"
  "fetch 10.0.0.5 --|"
  "load |a.qlf"
  "save |a.qlf"
  "import |b.vcf c.csv"
  "export |b.vcf c.csv"
  "push @ph|@phones.txt"
  "insert |"
)
for case in "${cases[@]}"; do
  typed=${case%%|*}
  expected=${case#*|}
  got=$(cd "$work/files" && bash -c '
    source /usr/share/bash-completion/bash_completion
    _completion_loader quillet-cli
    read -ra COMP_WORDS <<<"quillet-cli $1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="quillet-cli $1"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quillet_cli quillet-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sed "/^$/d" | sort | paste -sd " "
  ' _ "$typed")
  [ "$got" = "$expected" ] || fail "completion of 'quillet-cli $typed': got '$got', expected '$expected'"
done

echo "== removal" >&2
dpkg -L quillet >"$work/files.txt"
$sudo apt-get purge -y -q quillet >/dev/null
installed_here=0
status=$(dpkg-query -W -f='${db:Status-Status}' quillet 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "not-installed" ] || fail "dpkg still has quillet: $status"
while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    fail "$path left after removal"
  fi
done <"$work/files.txt"
echo "package-check: $deb passed" >&2
