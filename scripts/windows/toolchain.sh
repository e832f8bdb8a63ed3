#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once per machine, the Windows (MinGW-w64, x86_64) libraries Quillet links against or
# opens: Qt 6 (Core, Gui, Widgets, the windows platform plugin and the windowsvista style),
# libcurl (TLS through Schannel, Windows' own), libxml2, ICU and libphonenumber (static, with
# abseil and protobuf's lite runtime), all from Debian's own source packages, into a cache
# folder outside the checkout.
#
# Each library is a component of its own, kept under a key made of its own recipe and patches,
# so a change to one recipe rebuilds that library only (libcurl: a minute; Qt: 8 to 25 minutes);
# a component built on others (libphonenumber on abseil, protobuf and ICU) has their keys in
# its own, so it is rebuilt when one of them is.
# The prefix the build uses is put together from the components with hard links, keyed by all
# their keys. The whole toolchain: 10 to 35 minutes on two idle cores (docs/performance.md).
#
#   scripts/windows/toolchain.sh            build what is missing (a complete cache: seconds)
#   scripts/windows/toolchain.sh --check    exit 0 when the cache is complete, build nothing
#   scripts/windows/toolchain.sh --prefix   print the folder the libraries are installed in
#   scripts/windows/toolchain.sh --component NAME   build one component (curl, libxml2, qt, icu, abseil,
#                                                   protobuf, phonenumber)
#
# Two runs at once take turns: the second waits on a lock and then finds the cache complete.
# QUILLET_WINDOWS_CACHE overrides the cache's parent folder.
set -euo pipefail

script_dir="$(cd "$(dirname "$0")" && pwd)"
if [ -n "${QUILLET_WINDOWS_CACHE:-}" ]; then
  parent="$QUILLET_WINDOWS_CACHE"
elif [ "$(id -u)" -eq 0 ]; then
  parent=/var/cache/quillet-windows
else
  parent="${XDG_CACHE_HOME:-$HOME/.cache}/quillet-windows"
fi
host_triplet=x86_64-w64-mingw32
cc="$host_triplet-gcc-posix"
cxx="$host_triplet-g++-posix"
jobs="$(nproc)"
components=(curl libxml2 qt icu abseil protobuf phonenumber)

# --- The recipes: each builds its library from SRC into PREFIX, in the current folder. --------

recipe_curl() {
  # Schannel: Windows' own TLS and certificate store. Schannel brings SSPI with it; Digest stays
  # curl's own, as on Linux: SSPI's Digest needs the WDigest provider, which Wine lacks, and a
  # telephone's Digest needs nothing Windows adds.
  # With a CA of its own (--cacert) curl checks the server's name itself, against DNS names
  # only: the patch lets an IP address, as telephones are mostly addressed, match the
  # certificate's IP addresses, as OpenSSL does on Linux.
  cp -a "$src" curl-source
  cd curl-source
  patch -p1 <"$script_dir/patches/curl-schannel-ip-address.patch"
  sed -i 's/defined(USE_WINDOWS_SSPI)/defined(QUILLET_SSPI_DIGEST)/' lib/vauth/digest.c \
    lib/vauth/digest_sspi.c lib/http_digest.c
  sed -i '/^struct digestdata {/,/^};/s/defined(USE_WINDOWS_SSPI)/defined(QUILLET_SSPI_DIGEST)/' \
    lib/urldata.h
  # zlib, linked into the library (a folder holding only Debian's static MinGW zlib, so the
  # linker cannot take the DLL's import library): address books answer compressed, as on Linux.
  local mingw=/usr/$host_triplet
  mkdir -p ../zlib/include ../zlib/lib
  cp "$mingw/include/zlib.h" "$mingw/include/zconf.h" ../zlib/include/
  cp "$mingw/lib/libz.a" ../zlib/lib/
  # HTTP and HTTPS only: the other protocols are left out of the library.
  ./configure --host=$host_triplet CC="$cc" --prefix="$prefix" \
    --with-schannel --disable-ldap --without-libpsl --without-brotli --without-zstd \
    --without-nghttp2 --without-libidn2 --with-zlib="$PWD/../zlib" --disable-manual --disable-ntlm \
    --disable-kerberos-auth --disable-negotiate-auth --disable-dict --disable-file \
    --disable-ftp --disable-gopher --disable-imap --disable-mqtt --disable-pop3 --disable-rtsp \
    --disable-smb --disable-smtp --disable-telnet --disable-tftp --enable-shared --disable-static
  make -j"$jobs"
  make install
}

recipe_libxml2() {
  # libxml2's own CMake build: Debian's patches leave its autotools files newer than the
  # generated ones, which would make the autotools build want automake.
  cmake -S "$src" -B . -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_HTTP=OFF \
    -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_DEBUG=OFF \
    -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF
  cmake --build . --parallel "$jobs"
  cmake --install .
}

recipe_qt() {
  # Only what Quillet uses: Core, Gui and Widgets, the windows platform and the windowsvista
  # style. The widgets, dialogs and writers it never shows are left out, as are Qt Test (the
  # Windows tests drive the real program) and FreeType (Windows draws text with its own fonts;
  # FreeType served only the offscreen platform and an optional font engine). HarfBuzz stays:
  # names in Arabic, Hebrew or Indic scripts need its shaping. Direct2D and tablet events are
  # off because Debian's source lacks their third-party parts; DirectWrite goes with Direct2D.
  local unused=(
    sql network xml concurrent printsupport testlib vulkan direct2d directwrite
    directwrite3 tabletevent textodfwriter textmarkdownreader textmarkdownwriter pdf movie
    sessionmanager systemtrayicon graphicsview graphicseffect mdiarea dockwidget toolbox
    calendarwidget datetimeedit lcdnumber dial splashscreen commandlinkbutton fontcombobox
    keysequenceedit textbrowser syntaxhighlighter scroller colordialog fontdialog errormessage
    wizard datawidgetmapper columnview undoview
  )
  "$src/configure" -prefix "$prefix" -release -shared -xplatform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-zstd \
    "${unused[@]/#/-no-feature-}" -no-freetype -qt-zlib -qt-libpng -no-libjpeg -no-gif \
    -qt-pcre -qt-harfbuzz -qt-doubleconversion -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build . --parallel "$jobs"
  cmake --install .
}

recipe_icu() {
  # Debian's source carries ICU's data prebuilt, which ICU's data filter cannot cut; icupkg
  # takes out what Quillet never asks for (collation, break iteration, locale display names,
  # time zones, units, currencies, number spelling), keeping transliteration, normalization,
  # case folding, the code-page converters and the countries' names in the window's two
  # languages (the number profile's country is chosen by name).
  cp -a "$src" icu-source
  # The install takes ICU's licence from beside its source folder.
  cp "$src/../LICENSE" LICENSE
  # The cross build runs ICU's tools on the build machine: Debian's icu-devtools are those
  # tools at the same version, so ICU is not first built a second time for Linux. The folder
  # stands in for a host build, as the cross build's configure expects one.
  local version tools
  version="$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"/\1/p' icu-source/common/unicode/uvernum.h)"
  tools="$(dpkg-query -W -f='${Version}' icu-devtools)"
  if [ "${tools%%-*}" != "$version" ]; then
    echo "icu-devtools $tools does not match ICU's source $version" >&2
    return 1
  fi
  mkdir -p host/bin host/config
  dpkg -L icu-devtools | grep -E '/s?bin/.' | xargs -I{} ln -s {} host/bin/
  printf '%s\n' "CROSS_ICU_VERSION=$version" 'TOOLEXEEXT=' 'TOOLBINDIR=$(cross_buildroot)/bin' \
    'INVOKE=' 'PKGDATA_INVOKE=' >host/config/icucross.mk
  : >host/config/icucross.inc
  local data=icu-source/data/in/icudt72l.dat
  host/bin/icupkg -l "$data" |
    grep -E '^(coll|brkitr|rbnf|zone|unit|curr|lang|region)/|^(zoneinfo64|timezoneTypes|metaZones|windowsZones|confusables)' \
      | grep -v -E '^region/(root|en|nl|pool|res_index)\.res$' >removed.txt || true
  # The package keeps its name: icupkg names the items after the output file ("icudt72l/...").
  mkdir -p cut
  host/bin/icupkg -r removed.txt "$data" cut/icudt72l.dat
  mv cut/icudt72l.dat "$data"
  # The code behind the data taken out is left out too, with ICU's own switches. Break
  # iteration stays: the transliteration of Thai is built on it, and without it Thai names
  # came out as "?".
  # Regular expressions stay: libphonenumber matches every country's numbering plan with them.
  local unused="-DUCONFIG_NO_COLLATION=1 -DUCONFIG_NO_FORMATTING=1"
  unused+=" -DUCONFIG_NO_IDNA=1 -DUCONFIG_NO_SERVICE=1"
  mkdir -p cross
  (cd cross && ../icu-source/configure --host=$host_triplet CC="$cc" CXX="$cxx" \
    CPPFLAGS="$unused" --prefix="$prefix" --with-cross-build="$PWD/../host" --disable-icuio \
    --disable-tests --disable-samples --disable-extras --disable-tools &&
    make -j"$jobs" && make install)
}

recipe_abseil() {
  cmake -S "$src" -B . -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_STANDARD=17 \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DABSL_PROPAGATE_CXX_STD=ON
  cmake --build . --parallel "$jobs"
  cmake --install .
}

recipe_protobuf() {
  # The lite runtime only: libphonenumber's metadata needs no more, and its code is generated
  # by the build machine's protoc (protobuf-compiler, the same version).
  cmake -S "$src" -B . -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dprotobuf_BUILD_TESTS=OFF \
    -Dprotobuf_BUILD_PROTOC_BINARIES=OFF -Dprotobuf_BUILD_LIBPROTOC=OFF \
    -Dprotobuf_WITH_ZLIB=OFF -Dprotobuf_BUILD_SHARED_LIBS=OFF
  cmake --build . --parallel "$jobs" --target libprotobuf-lite
  cmake --install . --component libprotobuf-lite
  cmake --install . --component protobuf-headers
}

recipe_phonenumber() {
  # Static, so the programs carry it without protobuf and abseil DLLs of their own. Its CMake
  # list always adds a shared library too (switched off here), insists on GoogleTest at
  # configure time (an empty folder and a name stand in: only the library is built) and
  # writes the generated protobuf code into its source folder (hence the copy).
  cp -a "$src" phonenumber-source
  sed -i 's/^set (BUILD_SHARED_LIB true)/set (BUILD_SHARED_LIB false)/' \
    phonenumber-source/cpp/CMakeLists.txt
  mkdir -p no-gtest
  local icu
  icu="$(component_dir icu)/prefix"
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S phonenumber-source/cpp -B . -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_STANDARD=17 -DBUILD_GEOCODER=OFF \
    -DREGENERATE_METADATA=OFF -DUSE_BOOST=OFF -DUSE_STDMUTEX=ON -DUSE_ICU_REGEXP=ON \
    -DUSE_RE2=OFF -DUSE_PROTOBUF_LITE=ON -DBUILD_STATIC_LIB=ON -DBUILD_TESTING=OFF \
    -DGTEST_INCLUDE_DIR="$PWD/no-gtest" -DGTEST_LIB=none -DPROTOC_BIN=/usr/bin/protoc \
    -DICU_I18N_LIB="$icu/lib/libicuin.dll.a"
  cmake --build . --parallel "$jobs" --target phonenumber
  cmake --install .
}

# The components a component is built on: their prefixes are in its toolchain file's root
# path and their keys in its key.
needs_of() {
  case "$1" in
    phonenumber) echo "abseil protobuf icu" ;;
  esac
}

# Where each component's source comes from: the Debian source package and its folder.
source_of() {
  case "$1" in
    curl) echo "curl curl-7*/" ;;
    libxml2) echo "libxml2 libxml2-2*/" ;;
    qt) echo "qt6-base qt6-base-*/" ;;
    icu) echo "icu icu-7*/source" ;;
    abseil) echo "abseil abseil-2*/" ;;
    protobuf) echo "protobuf protobuf-3*/" ;;
    phonenumber) echo "libphonenumber libphonenumber-8*/" ;;
  esac
}

# A component's key: its recipe, its patches, the compilers and the keys of the components it is
# built on, so that a change to any of them builds it anew.
key_of() {
  local need
  { declare -f "recipe_$1"; source_of "$1"; echo "$host_triplet $cc $cxx"
    cat "$script_dir/patches/$1"-*.patch 2>/dev/null || true
    for need in $(needs_of "$1"); do key_of "$need"; done; } |
    sha256sum | cut -c1-16
}

component_dir() { echo "$parent/components/$1-$(key_of "$1")"; }

all_keys="$(for c in "${components[@]}"; do key_of "$c"; done | sha256sum | cut -c1-16)"
cache="$parent/$all_keys"
prefix_all="$cache/prefix"

case "${1:-}" in
  --check)
    [ -f "$cache/stamps/complete" ] && exit 0
    echo "The Windows toolchain is not built ($cache): run scripts/windows/toolchain.sh" >&2
    exit 1
    ;;
  --prefix)
    echo "$prefix_all"
    exit 0
    ;;
  --component)
    only="${2:?--component needs a name}"
    ;;
  "") ;;
  *)
    echo "usage: $0 [--check | --prefix | --component NAME]" >&2
    exit 2
    ;;
esac

if [ -f "$cache/stamps/complete" ]; then
  echo "Windows toolchain ready in $prefix_all" >&2
  exit 0
fi

started=$(date +%s)
say() { echo "[toolchain $(($(date +%s) - started)) s] $*" >&2; }

"$script_dir/../deps.sh"
mkdir -p "$parent/src" "$parent/logs"

# Debian's source packages: a deb-src entry beside the machine's Debian entry.
sources_entry=/etc/apt/sources.list.d/quillet-deb-src.sources
fetch_source() {
  local package="$1" pattern="$2"
  compgen -G "$parent/src/$pattern" >/dev/null && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if [ ! -f "$sources_entry" ]; then
    say "adding Debian's source archive"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      $sudo tee "$sources_entry" >/dev/null
    $sudo apt-get update -q >/dev/null
  fi
  say "fetching the source of $package"
  (cd "$parent/src" && apt-get source -q "$package" >>"$parent/logs/source-$package.log" 2>&1) || {
    tail -n 20 "$parent/logs/source-$package.log" >&2
    say "failed: fetching the source of $package"
    exit 1
  }
}

# Builds component NAME unless it is complete. Each component has a lock of its own: a second
# run waits for the first to end with it and then finds it complete.
build_component() {
  local name="$1" dir need
  for need in $(needs_of "$name"); do build_component "$need"; done
  dir="$(component_dir "$name")"
  mkdir -p "$parent/components"
  exec 9>"$dir.lock"
  if ! flock -n 9; then
    say "another run builds $name; waiting for it to end"
    flock 9
  fi
  if [ -f "$dir/complete" ]; then
    exec 9>&-
    return
  fi
  # shellcheck disable=SC2046
  fetch_source $(source_of "$name")
  local pattern
  pattern="$(source_of "$name" | cut -d' ' -f2)"
  src="$(echo "$parent"/src/$pattern)"
  src="${src%/}"
  prefix="$dir/prefix"
  toolchain_file="$dir/mingw.cmake"
  # Qt's build (CMake and Ninja) picks up where a stopped run left it: an hour is not thrown
  # away because a session ended. The other recipes start from an empty folder.
  if [ "$name" != qt ]; then
    rm -rf "$dir"
  fi
  mkdir -p "$dir/build" "$prefix"
  local roots="$prefix" need
  for need in $(needs_of "$name"); do roots+=" $(component_dir "$need")/prefix"; done
  write_toolchain_file "$toolchain_file" "$roots"
  local log="$parent/logs/$name-$(key_of "$name").log"
  : >"$log"
  say "building $name (log: $log)"
  local begun=$(date +%s)
  # The recipe runs with errexit in force (a condition around it would switch errexit off).
  local status
  set +e
  (
    set -e
    cd "$dir/build"
    recipe_"$name"
  ) >>"$log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    say "failed: $name (whole log: $log)"
    exit 1
  fi
  rm -rf "$dir/build"
  echo "$(($(date +%s) - begun))" >"$dir/seconds"
  touch "$dir/complete"
  exec 9>&-
  say "built $name in $(cat "$dir/seconds") s"
}

# The CMake toolchain file for MinGW-w64 whose root path holds the sysroot and ROOT.
write_toolchain_file() {
  cat >"$1" <<CMAKE
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $host_triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host_triplet $2)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE
}

if [ -n "${only:-}" ]; then
  build_component "$only"
  exit
fi
for c in "${components[@]}"; do
  build_component "$c"
done

# The prefix of the build: every component's files, linked, not copied; under a lock, so that
# two runs do not put it together at once.
exec 8>"$parent/lock"
flock 8
if [ -f "$cache/stamps/complete" ]; then
  echo "Windows toolchain ready in $prefix_all" >&2
  exit 0
fi
rm -rf "$cache" && mkdir -p "$prefix_all" "$cache/stamps"
for c in "${components[@]}"; do
  cp -al "$(component_dir "$c")/prefix/." "$prefix_all/"
done
write_toolchain_file "$cache/mingw.cmake" "$prefix_all"
touch "$cache/stamps/complete"
say "Windows toolchain ready in $prefix_all"
