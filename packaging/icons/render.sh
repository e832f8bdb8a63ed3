#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders quillet.svg to the PNG sizes an application menu uses. The PNGs are committed, so a
# build needs no SVG renderer; run this again after changing the SVG (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "quillet-$size.png" quillet.svg
done
# The Windows icon (programs, Start menu, .qlf files) from the same PNGs (needs ImageMagick).
convert quillet-16.png quillet-24.png quillet-32.png quillet-48.png quillet-64.png \
  quillet-256.png ../windows/quillet.ico
