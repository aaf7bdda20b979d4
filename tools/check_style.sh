#!/usr/bin/env bash
# Reports files of ours that differ from .clang-format (clang-format --dry-run). Prints a summary;
# fails only with --strict, so a formatting slip never hides the test results.
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "style: clang-format not installed, skipped"; exit 0; }
mapfile -t files < <(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'tools/*.cpp')
off=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run "$f" 2>&1 | grep -q warning && off+=("$f")
done
echo "style: ${#off[@]} of ${#files[@]} files differ from .clang-format"
[ "${1:-}" = "--strict" ] && [ ${#off[@]} -gt 0 ] && { printf '  %s\n' "${off[@]}"; exit 1; }
exit 0
