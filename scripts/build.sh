#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo). Extra arguments go to cmake's configure step
# (scripts/test.sh adds -DKB_WERROR=ON). Uses ccache when it is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
launch=()
if command -v ccache >/dev/null; then
  launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launch[@]}" "$@" >/dev/null
cmake --build "$here/build" -j "$jobs"
