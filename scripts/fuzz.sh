#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (with AddressSanitizer and UBSan) into build-fuzz/
# and runs each target for SECONDS (default 60), seeded from data/, fuzz/seeds/ and
# fuzz/regressions/. A crash leaves its input in build-fuzz/crashes/<target>/ and makes the
# script exit 1: copy that file to fuzz/regressions/<target>/ once it is mended.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]        e.g. scripts/fuzz.sh 20 (CI), scripts/fuzz.sh 3600 sound
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_JOBS (build jobs, default 4),
# FUZZ_RSS_MB (memory limit of one target, default 2048).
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
rss=${FUZZ_RSS_MB:-2048}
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
command -v clang++-14 >/dev/null || {
  echo "fuzz.sh: clang++-14 is missing (apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 2
}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# clang 14 cannot emit the "function" check next to the fuzzer's counters ("difference across sections").
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fno-sanitize=function" "${launcher[@]}" >/dev/null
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

status=0
printf '%-14s %12s %8s\n' target executions crashes
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  seed=$(seeds_of "$t")
  sources=()
  if [ -f "$seed" ]; then cp "$seed" "$corpus/"; else sources+=("$seed"); fi
  [ -d "$here/fuzz/regressions/$t" ] && sources+=("$here/fuzz/regressions/$t")
  log="$build/fuzz-$t.log"
  # The first folder collects what the run finds; the others only seed it.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb="$rss" -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${sources[@]}" >"$log" 2>&1; then
    found=0
  else
    found=$(find "$crashes" -type f | wc -l)
    [ "$found" -gt 0 ] || found=1
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-14s %12s %8s\n' "$t" "${runs:-?}" "$found"
  [ "$found" -eq 0 ] || echo "  see $log and $crashes/" >&2
done
exit $status
