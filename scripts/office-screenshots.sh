#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/office/*.png: the window (also at its minimum width) and each dialog of "Meer", in
# Dutch (-nl) and English (-en), as the window tests draw them on Qt's offscreen screen, empty
# and at work (a list written with a telephone that failed, a kept version's differences, the
# window's plain lines after a transfer). Uses the dev build.
#
#   scripts/office-screenshots.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
home=$(mktemp -d "${TMPDIR:-/tmp}/quillet-office-shots.XXXXXX")
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
QT_QPA_PLATFORM=offscreen:configfile=$root/tests/support/offscreen_screen.json \
QUILLET_SCREENSHOT_DIR=$root/docs/office \
    "$build/tests/gui/gui_tests" \
    --gtest_filter=EnglishWindow.DutchWithoutATranslationEnglishWithIt:OfficeDialogs.ChangedDialogsAtWorkInBothLanguages
ls "$root"/docs/office/*.png
