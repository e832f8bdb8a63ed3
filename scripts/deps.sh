#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the tests, the benchmarks and the screenshots need.
# Idempotent: packages already installed are skipped; apt runs only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth imagemagick x11-apps fonts-dejavu-core
  hyperfine curl time clang-format
  qtkeychain-qt6-dev libssl-dev libicu-dev icu-devtools
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  dbus dbus-daemon gnome-keyring libsecret-tools
  python3 python3-vobject xdotool
  dpkg-dev fakeroot file lintian appstream desktop-file-utils man-db scdoc bash-completion
  devscripts openbox x11-utils python3-pyatspi at-spi2-core gir1.2-atspi-2.0
  libphonenumber-dev libprotobuf-dev protobuf-compiler
  libxml2-dev libldap-dev radicale apache2-utils slapd ldap-utils xandikos vdirsyncer
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 fonts-wine nsis zip
  patch
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
