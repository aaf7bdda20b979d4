#!/bin/sh
# Regenerates the kit, the levels and the scenes that tools/levelgen writes into a temporary folder
# and fails on every file that differs from data/: generated data is never edited by hand.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v python3 >/dev/null 2>&1; then
  echo "levelgen check: python3 is not installed (scripts/setup.sh installs deps/apt-packages.txt)"
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
PYTHONDONTWRITEBYTECODE=1 python3 "$root/tools/levelgen/make_levels.py" --out "$out"
status=0
for f in $(cd "$out" && find . -type f | sort); do
  f=${f#./}
  if ! cmp -s "$out/$f" "$root/data/$f"; then
    echo "levelgen check: data/$f differs from what tools/levelgen writes (run python3 tools/levelgen/make_levels.py):"
    diff -u "$root/data/$f" "$out/$f" 2>&1 | head -n 12 || true
    status=1
  fi
done
exit $status
