#!/usr/bin/env bash
# Sets up (the game's and the tests' packages), builds (warnings are errors here) and runs the
# whole test suite (extra arguments go to ctest, e.g. -L core). The longer checks CI adds are in
# scripts/ci_extra.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" play test
"$here/scripts/build.sh" -DKB_WERROR=ON -DKB_TESTS=ON
"$here/tools/check_layers.sh"
"$here/tools/check_style.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$here/build"
ctest --output-on-failure -j "$jobs" "$@"
