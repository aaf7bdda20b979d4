#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (with AddressSanitizer and UBSan) into build-fuzz/
# and runs each target for SECONDS (default 60), seeded from data/, fuzz/seeds/ and
# fuzz/regressions/. A crash leaves its input in build-fuzz/crashes/<target>/ and makes the
# script exit 1: copy that file to fuzz/regressions/<target>/ once it is mended.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 300, scripts/fuzz.sh 3600 sound
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz; CI passes build-san, the sanitizer build, which
# already holds the targets), FUZZ_JOBS (build jobs, default 4), FUZZ_PARALLEL (targets fuzzed at
# once, default 1), FUZZ_RSS_MB (memory limit of one target, default 2048), FUZZ_RUNS (stop each
# target after that many inputs, so that a run with a fixed FUZZ_SEED tries the same inputs on every
# machine: CI uses both, so that what it finds is found again by the same command here; SECONDS
# then only bounds a slow machine).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
case "$seconds" in
  '' | *[!0-9]*)
    echo "fuzz.sh: SECONDS must be a whole number, got \"$seconds\"" >&2
    exit 2
    ;;
esac
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
jobs=${FUZZ_JOBS:-4}
parallel=${FUZZ_PARALLEL:-1}
rss=${FUZZ_RSS_MB:-2048}
repeatable=()
for knob in FUZZ_RUNS FUZZ_SEED; do
  value=${!knob:-}
  case "$value" in
    '') ;;
    *[!0-9]*)
      echo "fuzz.sh: $knob must be a whole number, got \"$value\"" >&2
      exit 2
      ;;
  esac
done
[ -n "${FUZZ_RUNS:-}" ] && repeatable+=(-runs="$FUZZ_RUNS")
[ -n "${FUZZ_SEED:-}" ] && repeatable+=(-seed="$FUZZ_SEED")
all=(scene template clip rig controller sound bindings settings title input_script store command_line)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  case " ${all[*]} " in
    *" $t "*) ;;
    *)
      echo "fuzz.sh: unknown target \"$t\" (one of: ${all[*]})" >&2
      exit 2
      ;;
  esac
done
# shellcheck source=scripts/clang_sanitize.sh
source "$here/scripts/clang_sanitize.sh"
clang_sanitize_configure "$here" "$build"
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

seeds_of() {
  case "$1" in
    scene) echo "$here/data/scenes" ;;
    template) echo "$here/data/templates" ;;
    clip) echo "$here/data/anim/clips" ;;
    rig) echo "$here/data/anim/rigs" ;;
    controller) echo "$here/data/anim/controllers" ;;
    sound) echo "$here/data/sounds" ;;
    bindings) echo "$here/data/input" ;;
    settings) echo "$here/data/settings.json" ;;
    title) echo "$here/data/video" ;;
    *) echo "$here/fuzz/seeds/$1" ;;
  esac
}

# One target's run; its line of the table goes to $build/fuzz-<target>.result.
fuzz_one() {
  local t=$1 corpus="$build/corpus/$1" crashes="$build/crashes/$1" seed found runs
  local log="$build/fuzz-$1.log" sources=()
  mkdir -p "$corpus" "$crashes"
  seed=$(seeds_of "$t")
  if [ -f "$seed" ]; then cp "$seed" "$corpus/"; else sources+=("$seed"); fi
  [ -d "$here/fuzz/regressions/$t" ] && sources+=("$here/fuzz/regressions/$t")
  # The first folder collects what the run finds; the others only seed it.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb="$rss" -max_len=65536 \
    -print_final_stats=1 "${repeatable[@]}" -artifact_prefix="$crashes/" "$corpus" "${sources[@]}" >"$log" 2>&1; then
    found=0
  else
    found=$(find "$crashes" -type f | wc -l)
    [ "$found" -gt 0 ] || found=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-14s %12s %8s\n' "$t" "${runs:-?}" "$found" >"$build/fuzz-$t.result"
}

for t in "${targets[@]}"; do
  rm -f "$build/fuzz-$t.result"
  fuzz_one "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait

status=0
printf '%-14s %12s %8s\n' target executions crashes
for t in "${targets[@]}"; do
  if [ ! -s "$build/fuzz-$t.result" ]; then
    echo "$t: the run left no result (see $build/fuzz-$t.log)" >&2
    status=1
    continue
  fi
  cat "$build/fuzz-$t.result"
  if [ "$(awk '{print $3}' "$build/fuzz-$t.result")" != 0 ]; then
    echo "  see $build/fuzz-$t.log and $build/crashes/$t/" >&2
    status=1
  fi
done
exit $status
