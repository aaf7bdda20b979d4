#!/usr/bin/env bash
# Sets up what building and playing need (deps/apt-packages.txt, nothing of the tests' or CI's),
# builds the game alone and starts it in a window. Arguments go to the game (build/keepblade --help).
# Exit status: the game's own, else 1 when packages are missing and cannot be installed here (no
# root, no sudo: the line printed says what to run as root), 4 when there is no display to play on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
window=yes
for a in "$@"; do
  case $a in
    --headless | --screenshot | --replay | --help | -h | --version | --man-page) window="" ;;
  esac
done
# Before anything is installed or built: a machine without a display cannot show the game.
if [ -n "$window" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display to play on (DISPLAY and WAYLAND_DISPLAY are unset): start it from a desktop session; without one the game runs with --headless or --screenshot FILE.png (scripts/play.sh --help)" >&2
  exit 4
fi
"$here/scripts/setup.sh" play
"$here/scripts/build.sh" --target keepblade
# --window: a display that is set but unreachable is an error too, not an unseen headless run.
exec "$here/build/keepblade" ${window:+--window} "$@"
