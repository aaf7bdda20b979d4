#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo). Arguments go to cmake's configure step
# (scripts/test.sh adds -DKB_WERROR=ON), except `--target NAME...`, which builds only those
# targets (scripts/play.sh builds the game alone). Uses ccache when it is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
launch=()
if command -v ccache >/dev/null; then
  launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
configure=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    shift
    while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do targets+=("$1") && shift; done
  else
    configure+=("$1") && shift
  fi
done
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launch[@]}" "${configure[@]}" >/dev/null
cmake --build "$here/build" -j "$jobs" ${targets[@]:+--target "${targets[@]}"}
