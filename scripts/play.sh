#!/usr/bin/env bash
# Sets up, builds and starts the game; extra arguments go to the game.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "$here/build/keepblade" "$@"
