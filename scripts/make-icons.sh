#!/usr/bin/env bash
# Draws the program icon's PNG sizes from data/icons/tkv3-80.svg (run after changing the SVG;
# the PNGs are committed, so building needs no SVG renderer). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$size"
  rsvg-convert -w "$size" -h "$size" tkv3-80.svg -o "$size/tkv3-80.png"
done
