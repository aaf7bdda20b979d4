#!/usr/bin/env bash
# Fails when a file includes a header of a module that it may not depend on.
# Includes are written from src/ ("engine/core/transform.h"); the allowed edges are listed below.
set -euo pipefail
cd "$(dirname "$0")/../src"
declare -A allowed=(
  [engine/core]=""
  [engine/data]="engine/core"
  [engine/physics]="engine/core"
  [engine/nav]="engine/core engine/physics"
  [engine/anim]="engine/core engine/physics"
  [engine/audio]="engine/core"
  [engine/input]="engine/core"
  [engine/ui]="engine/core engine/input"
  [engine/render]="engine/core engine/anim engine/ui engine/physics"
  [engine/platform]="engine/core engine/data engine/physics engine/nav engine/anim engine/audio engine/input engine/ui engine/render"
)
engine="engine/core engine/data engine/physics engine/nav engine/anim engine/audio engine/input engine/ui engine/render engine/platform"
# Game folders, lowest first: each may use the engine and the folders before it.
game=(state audio ads hero npc ui)
below="$engine"
for g in "${game[@]}"; do allowed[$g]="$below"; below="$below $g"; done
allowed[app]="$below"
status=0
module_of() {
  case "$1" in
    engine/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}
while IFS= read -r -d '' file; do
  from=$(module_of "$file")
  [ -n "${allowed[$from]+x}" ] || continue
  while IFS= read -r inc; do
    to=$(module_of "$inc")
    [ "$to" = "$from" ] && continue
    [ -n "${allowed[$to]+x}" ] || continue
    case " ${allowed[$from]} " in
      *" $to "*) ;;
      *) echo "layer check: $file includes $inc ($from may not depend on $to)"; status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | tr '\n' '\0')
exit $status
