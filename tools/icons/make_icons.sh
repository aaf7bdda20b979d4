#!/usr/bin/env bash
# Renders the scalable icon (packaging/icons/org.keepblade.Keepblade.svg) at the sizes the desktop
# and the window ask for: packaging/icons/NN.png for the package, data/icon.png (64 px) for the
# window. Run it after changing the drawing; the PNGs are kept in the repository so that a build
# needs no image tools.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
svg=$here/packaging/icons/org.keepblade.Keepblade.svg
for size in 48 64 128 256; do
  convert -background none -density 384 "$svg" -resize "${size}x${size}" -depth 8 -strip "PNG32:$here/packaging/icons/$size.png"
done
cp "$here/packaging/icons/64.png" "$here/data/icon.png"
