# Sourced by scripts/ci_extra.sh and scripts/fuzz.sh: configures one clang 14 build that serves both
# the sanitizer run of the suite and the libFuzzer targets, so CI compiles the code once for both.
# Everything is built with AddressSanitizer, UBSan (with float-cast-overflow, every report fatal)
# and libFuzzer's coverage instrumentation; only the fuzz_* programs link libFuzzer's own main.
# -O1 with line tables and the lld linker keep the build short and the reports readable.
#   clang_sanitize_configure SOURCE BUILD-DIR [CMAKE-ARGS...]
clang_sanitize_configure() {
  local src=$1 dir=$2
  shift 2
  command -v clang++-14 >/dev/null || {
    echo "clang++-14 is missing (scripts/setup.sh installs clang-14 and libclang-rt-14-dev)" >&2
    return 2
  }
  local launch=()
  if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
    launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # clang 14 cannot emit the "function" check next to the fuzzer's counters ("difference across
  # sections"), so that one check is left out (after -fsanitize, which would turn it back on).
  local san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=function -fno-sanitize-recover=all"
  local flags="$san -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -gline-tables-only"
  cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="$san -fuse-ld=lld" "${launch[@]}" "$@" >/dev/null
}
