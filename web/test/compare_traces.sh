#!/usr/bin/env bash
# The same input script and seed through the desktop build and the web build (headless under node)
# must give the same trace byte for byte, level by level.
#
#   web/test/compare_traces.sh [DESKTOP_PROGRAM] [WEB_NODE_PROGRAM] [LEVEL...]
# Defaults: build/keepblade, build-web/keepblade-node.js, every level (0 to 8).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
desktop=$(realpath "${1:-$root/build/keepblade}")
web=$(realpath "${2:-$root/build-web/keepblade-node.js}")
shift $(($# < 2 ? $# : 2))
levels=("$@")
[ "${#levels[@]}" -gt 0 ] || levels=(0 1 2 3 4 5 6 7 8)
[ -x "$desktop" ] || { echo "compare_traces: no desktop program at $desktop (scripts/build.sh)" >&2; exit 2; }
[ -f "$web" ] || { echo "compare_traces: no web program at $web (scripts/web-build.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for level in "${levels[@]}"; do
  args=(--headless --scene GamePlay --level "$level" --seed 11 --seconds 25 --input "$root/web/test/trace_input.txt"
    --data-dir "$root/data")
  "$desktop" "${args[@]}" --save-dir "$work/desktop-$level" --trace "$work/desktop-$level.jsonl" >/dev/null
  node "$web" "${args[@]}" --save-dir "$work/web-$level" --trace "$work/web-$level.jsonl" >/dev/null
  lines=$(wc -l <"$work/desktop-$level.jsonl")
  # A run that never reached play would compare equal and prove nothing.
  grep -q '"name":"currentGameState","value":"GamePlay"' "$work/desktop-$level.jsonl" ||
    { echo "compare_traces: level $level never reached play" >&2; failed=1; continue; }
  if cmp -s "$work/desktop-$level.jsonl" "$work/web-$level.jsonl"; then
    echo "compare_traces: level $level: the same $lines lines"
  else
    echo "compare_traces: level $level: the traces differ:" >&2
    diff "$work/desktop-$level.jsonl" "$work/web-$level.jsonl" | head -10 >&2 || true
    failed=1
  fi
done
exit "$failed"
