#!/usr/bin/env bash
# Writes data/pictures/levels/level0.png .. level8.png, the main menu's level tiles, with the
# program's off-screen screenshot mode: each is a frame of the level's opening flight (or, for a
# level without one, the hero's first view), without the interface.
#
#   tools/pictures/make_level_pictures.sh [PROGRAM]     (default build/keepblade)
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-build/keepblade}"
[ -x "$program" ] || { echo "make_level_pictures: no program at $program (build it first)" >&2; exit 2; }
out=data/pictures/levels
mkdir -p "$out"
# The moment of each level's picture, seconds after the level starts (its opening starts at 2 s):
# the road to the gate, a wall lookout, the gate keepers, the first barricade, the key, then the
# later levels' first views (level 6: the shuriken rack).
moments=(8 5.5 6 5 2.5 3 4.5 3 9)
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
for level in "${!moments[@]}"; do
  "$program" --screenshot "$out/level$level.png" --scene GamePlay --level "$level" --seconds "${moments[$level]}" \
    --size 240x192 --save-dir "$save" --no-ads --set hide_interface=true >/dev/null &
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
[ "$status" = 0 ] && echo "make_level_pictures: wrote $out/level0.png .. level8.png"
exit "$status"
