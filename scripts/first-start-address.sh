#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives the program's address box an address for its first start: when the settings store in
# FOLDER (the program's is ${XDG_CONFIG_HOME:-~/.config}/Quillet) holds nothing yet, it is made
# holding only that address; everything else starts as on any first run. A store that exists is
# left as it is.
#
#   scripts/first-start-address.sh FOLDER ADDRESS
set -eu
folder=$1 address=$2
store=$folder/HKEY_LOCAL_MACHINE.ini
[ -e "$store" ] && exit 0
mkdir -p "$folder"
# The address box's remembered value: no list item chosen (-1), then its text.
printf '[SOFTWARE]\nQuillet\\Form1\\C_IPList=-1|%s\n' "$address" >"$store"
