#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once per machine, the Windows (MinGW-w64, x86_64) libraries Quillet links against:
# Qt 6 (Core, Gui, Widgets, Test, the windows platform plugin and the windowsvista style),
# libcurl and ICU, all from Debian's own source packages, into a cache folder outside the
# checkout. The folder is keyed by this script's content, so a change to it builds anew.
#
#   scripts/windows/toolchain.sh            build what is missing (a complete cache: seconds)
#   scripts/windows/toolchain.sh --check    exit 0 when the cache is complete, build nothing
#   scripts/windows/toolchain.sh --prefix   print the folder the libraries are installed in
#
# QUILLET_WINDOWS_CACHE overrides the cache's parent folder.
set -euo pipefail

script_dir="$(cd "$(dirname "$0")" && pwd)"
key="$(sha256sum "$0" | cut -c1-16)"
if [ -n "${QUILLET_WINDOWS_CACHE:-}" ]; then
  parent="$QUILLET_WINDOWS_CACHE"
elif [ "$(id -u)" -eq 0 ]; then
  parent=/var/cache/quillet-windows
else
  parent="${XDG_CACHE_HOME:-$HOME/.cache}/quillet-windows"
fi
cache="$parent/$key"
prefix="$cache/prefix"
stamps="$cache/stamps"
logs="$cache/logs"

case "${1:-}" in
  --check)
    [ -f "$stamps/complete" ] && exit 0
    echo "The Windows toolchain is not built ($cache): run scripts/windows/toolchain.sh" >&2
    exit 1
    ;;
  --prefix)
    echo "$prefix"
    exit 0
    ;;
  "") ;;
  *)
    echo "usage: $0 [--check | --prefix]" >&2
    exit 2
    ;;
esac

if [ -f "$stamps/complete" ]; then
  echo "Windows toolchain ready in $prefix" >&2
  exit 0
fi

started=$(date +%s)
say() { echo "[toolchain $(($(date +%s) - started)) s] $*" >&2; }
# Runs a build command with its output in a log; on failure shows the log's end.
logged() {
  local name="$1"
  shift
  if ! "$@" >>"$logs/$name.log" 2>&1; then
    tail -n 40 "$logs/$name.log" >&2
    say "failed: $name (whole log: $logs/$name.log)"
    exit 1
  fi
}

"$script_dir/../deps.sh"
mkdir -p "$cache/src" "$prefix" "$stamps" "$logs"
jobs="$(nproc)"
host_triplet=x86_64-w64-mingw32
cc="$host_triplet-gcc-posix"
cxx="$host_triplet-g++-posix"

toolchain_file="$cache/mingw.cmake"
cat >"$toolchain_file" <<CMAKE
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $host_triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host_triplet $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE

# Debian's source packages: a deb-src entry beside the machine's Debian entry.
fetch_source() {
  local package="$1" pattern="$2"
  if ! compgen -G "$cache/src/$pattern" >/dev/null; then
    say "fetching the source of $package"
    (cd "$cache/src" && logged "source-$package" apt-get source -q "$package")
  fi
}
if [ ! -f "$stamps/sources" ]; then
  sources_entry=/etc/apt/sources.list.d/quillet-deb-src.sources
  if [ ! -f "$sources_entry" ]; then
    say "adding Debian's source archive"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      $sudo tee "$sources_entry" >/dev/null
    $sudo apt-get update -q >/dev/null
  fi
  fetch_source curl 'curl-7*/'
  fetch_source icu 'icu-7*/'
  fetch_source qt6-base 'qt6-base-*/'
  touch "$stamps/sources"
fi
curl_src="$(echo "$cache"/src/curl-7*/)"
icu_src="$(echo "$cache"/src/icu-7*/source)"
qt_src="$(echo "$cache"/src/qt6-base-*/)"

if [ ! -f "$stamps/curl" ]; then
  say "building libcurl (a few minutes)"
  rm -rf "$cache/build-curl" && mkdir -p "$cache/build-curl"
  cd "$cache/build-curl"
  logged curl "$curl_src/configure" --host=$host_triplet CC="$cc" --prefix="$prefix" \
    --without-ssl --disable-sspi --disable-ldap --without-libpsl --without-brotli \
    --without-zstd --without-nghttp2 --without-libidn2 --without-zlib --disable-manual \
    --enable-shared --disable-static
  logged curl make -j"$jobs"
  logged curl make install
  touch "$stamps/curl"
fi

if [ ! -f "$stamps/icu" ]; then
  say "building ICU for this machine, then for Windows (about 13 minutes)"
  rm -rf "$cache/build-icu-host" "$cache/build-icu" && mkdir -p "$cache/build-icu-host" "$cache/build-icu"
  cd "$cache/build-icu-host"
  logged icu-host "$icu_src/configure" --disable-tests --disable-samples --disable-extras
  logged icu-host make -j"$jobs"
  cd "$cache/build-icu"
  logged icu "$icu_src/configure" --host=$host_triplet CC="$cc" CXX="$cxx" --prefix="$prefix" \
    --with-cross-build="$cache/build-icu-host" --disable-tests --disable-samples \
    --disable-extras --disable-tools
  logged icu make -j"$jobs"
  logged icu make install
  touch "$stamps/icu"
fi

if [ ! -f "$stamps/qt" ]; then
  say "configuring Qt for Windows"
  rm -rf "$cache/build-qt" && mkdir -p "$cache/build-qt"
  cd "$cache/build-qt"
  logged qt "$qt_src/configure" -prefix "$prefix" -release -shared -xplatform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-zstd \
    -no-feature-vulkan -no-feature-direct2d -no-feature-directwrite -no-feature-directwrite3 \
    -no-feature-tabletevent -no-feature-sql -no-feature-network -no-feature-xml \
    -no-feature-concurrent -no-feature-printsupport -qt-zlib -qt-libpng -no-libjpeg -qt-pcre \
    -qt-harfbuzz -qt-freetype -qt-doubleconversion -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  say "building Qt for Windows (about an hour on two cores; progress in $logs/qt.log)"
  logged qt cmake --build . --parallel "$jobs"
  logged qt cmake --install .
  touch "$stamps/qt"
fi

# The build trees are not needed once installed.
rm -rf "$cache/build-curl" "$cache/build-icu" "$cache/build-icu-host" "$cache/build-qt"
touch "$stamps/complete"
say "Windows toolchain ready in $prefix"
