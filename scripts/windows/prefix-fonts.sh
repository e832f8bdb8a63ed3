#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the fonts a Windows has for its menus and dialogs into $WINEPREFIX. Wine names
# "MS Shell Dlg" as the font of menus, dialogs and message boxes, which stands for Tahoma, but a
# new prefix lacks Tahoma: they came out in a serif fallback while the window, with its own
# font, did not. Wine's own Tahoma (fonts-wine) goes into the prefix's Fonts folder, where Wine
# finds it as Windows has it.
set -euo pipefail
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
