#!/usr/bin/env bash
# The checks CI runs after scripts/test.sh (see .ci/run), each in its own build folder:
#   sanitize  one clang build with ASan+UBSan and libFuzzer's coverage (scripts/clang_sanitize.sh):
#             the suite, then a headless play of every scene and every level; any report fails
#   fuzz      every libFuzzer target of that build for FUZZ_SECONDS (default 60), as many at once as
#             there are cores (scripts/fuzz.sh)
#   release   the program built as a packager builds it (Release, no -Werror); KB_RELEASE_SUITE=1
#             builds the rest and runs the suite on it too (CI leaves that out for time)
#   package   the .deb from the Release build: lintian (pedantic, failing on any tag), the desktop
#             entry and the metainfo validated, its contents and manual page, the unpacked game
#             playing from its own prefix, and (under CI, as root) installed with apt-get and started
#             from /usr/games
# Arguments pick steps (default: release package sanitize fuzz, as .ci/run orders them). Expects
# `scripts/setup.sh play test ci` to have run (.ci/run does).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=${KB_JOBS:-$(nproc 2>/dev/null || echo 2)}
launch=()
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
  launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(release package sanitize fuzz)

timed() {
  local name=$1 t0=$SECONDS
  shift
  echo "ci-extra: $name ..."
  ("$@")  # a subshell, so that one step's environment stays its own
  echo "ci-extra: step $name took $((SECONDS - t0)) s"
}

configure_and_build() {  # DIR CMAKE-ARGS... [--target NAME]
  local dir=$1 args=() target=()
  shift
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
      shift
      target=(--target)
      while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do target+=("$1") && shift; done
    else
      args+=("$1") && shift
    fi
  done
  cmake -S "$here" -B "$here/$dir" "${launch[@]}" "${args[@]}" >/dev/null
  cmake --build "$here/$dir" -j "$jobs" "${target[@]}"
}

# Debian's build flags, as a package build gets them (DEB_BUILD_MAINT_OPTIONS=hardening=+all):
# _FORTIFY_SOURCE=2, the strong stack protector, relro and bindnow (PIE is the compiler's default on
# Debian). -g is left out: the package is stripped, and debug info would make the folder gigabytes.
packager_flags() {
  local f out=()
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  for f in $(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS); do
    [ "$f" = -g ] || out+=("$f")
  done
  flags=(-DCMAKE_CXX_FLAGS="${out[*]}" -DCMAKE_C_FLAGS="${out[*]}"
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
}

release() {
  local flags
  packager_flags
  if [ "${KB_RELEASE_SUITE:-0}" = 1 ]; then
    configure_and_build build-release -DCMAKE_BUILD_TYPE=Release -DKB_WERROR=OFF -DCMAKE_INSTALL_PREFIX=/usr "${flags[@]}"
    (cd build-release && ctest --output-on-failure -j "$jobs")
  else
    # cpack then installs the program and its manual page without building everything else first.
    configure_and_build build-release -DCMAKE_BUILD_TYPE=Release -DKB_WERROR=OFF -DCMAKE_INSTALL_PREFIX=/usr "${flags[@]}" \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON --target keepblade keepblade_package_files
  fi
}

# Scene names from data/scenes/scenes.json, and the level count from the gameplay scene's loader.
scene_names() { tr -d '\n' <data/scenes/scenes.json | grep -o '\[[^]]*\]' | head -1 | grep -o '"[^"]*"' | tr -d '"'; }
level_count() {
  tr -d '\n' <data/scenes/GamePlay.json | grep -o '"levelsArray": *\[[^]]*\]' | grep -o '"[^"]*"' | grep -vc levelsArray
}

sanitize() {
  # shellcheck source=scripts/clang_sanitize.sh
  source "$here/scripts/clang_sanitize.sh"
  clang_sanitize_configure "$here" "$here/build-san"
  cmake --build "$here/build-san" -j "$jobs"
  # The GL driver's leaks are suppressed by library name; the driver is kept loaded until exit so
  # that the leak checker can still name it (an unloaded library's frames have no name).
  local driver
  driver=$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0 2>/dev/null | tr '\n' ':' || true)
  export ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  command -v llvm-symbolizer-14 >/dev/null && export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
  export LSAN_OPTIONS=suppressions=$here/packaging/lsan.supp
  [ -n "$driver" ] && export LD_PRELOAD=$driver
  # A hung test fails by its own name rather than by the step's time limit.
  (cd build-san && ctest --output-on-failure --timeout 600 -j "$jobs")
  local save plays=() failed=0
  save=$(mktemp -d)
  for s in $(scene_names); do plays+=("--scene $s"); done
  for ((n = 0; n < $(level_count); n++)); do plays+=("--scene GamePlay --level $n"); done
  for p in "${plays[@]}"; do
    # shellcheck disable=SC2086  # $p is a list of options
    if ! timeout 300 build-san/keepblade --headless $p --frames 300 --save-dir "$save" >"$save/out.txt" 2>&1; then
      echo "ci-extra: sanitizer play failed: keepblade --headless $p --frames 300"
      tail -40 "$save/out.txt"
      failed=1
    fi
  done
  rm -rf "$save"
  # Every regression case once through its fuzz target, which builds and plays what it parses.
  local cases=0 target name
  for target in build-san/fuzz/fuzz_*; do
    name=${target##*/fuzz_}
    [ -d "fuzz/regressions/$name" ] || continue
    if ! "$target" fuzz/regressions/"$name"/* >"$save.fuzz.txt" 2>&1; then
      echo "ci-extra: a regression case of fuzz_$name failed under the sanitizers"
      tail -40 "$save.fuzz.txt"
      failed=1
    fi
    cases=$((cases + $(ls fuzz/regressions/"$name" | wc -l)))
  done
  rm -f "$save.fuzz.txt"
  unset LD_PRELOAD
  echo "ci-extra: ${#plays[@]} headless plays and $cases regression cases under the sanitizers"
  return $failed
}

fuzz() {
  FUZZ_BUILD_DIR="$here/build-san" FUZZ_JOBS=$jobs FUZZ_PARALLEL=$jobs "$here/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
}

package() {
  release  # up to date after the release step; rebuilds a stale program by hand
  rm -f build-release/keepblade_*.deb
  (cd build-release && cpack -G DEB >/dev/null)
  local deb root
  deb=$(ls "$here"/build-release/keepblade_*.deb)
  dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends
  # Debian's own checks: lintian at its pickiest (every tag that is not overridden fails the step,
  # packaging/lintian-overrides says why each override is there), the desktop entry, the metainfo.
  echo "ci-extra: lintian --pedantic --info --fail-on error,warning,info,pedantic $(basename "$deb")"
  lintian --pedantic --info --fail-on error,warning,info,pedantic "$deb" 2>&1 | grep -v 'root privileges' || true
  lintian --pedantic --fail-on error,warning,info,pedantic "$deb" >/dev/null 2>&1 || {
    echo "ci-extra: lintian found faults in the package"
    return 1
  }
  desktop-file-validate build-release/packaging/org.keepblade.Keepblade.desktop
  appstreamcli validate --no-net --explain packaging/org.keepblade.Keepblade.metainfo.xml
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  for f in usr/games/keepblade usr/share/games/keepblade/scenes/scenes.json usr/share/man/man6/keepblade.6.gz \
    usr/share/applications/org.keepblade.Keepblade.desktop \
    usr/share/metainfo/org.keepblade.Keepblade.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/org.keepblade.Keepblade.png \
    usr/share/icons/hicolor/256x256/apps/org.keepblade.Keepblade.png \
    usr/share/icons/hicolor/scalable/apps/org.keepblade.Keepblade.svg usr/share/doc/keepblade/copyright \
    usr/share/doc/keepblade/changelog.gz; do
    [ -e "$root/$f" ] || { echo "ci-extra: the package lacks /$f"; return 1; }
  done
  # The manual page names every option that --help names (in roff an option's dash is "\-").
  local opt missing=0 page
  page=$(zcat "$root/usr/share/man/man6/keepblade.6.gz")
  for opt in $("$root/usr/games/keepblade" --help | grep -o '^  \(-h, \)\?--[a-z-]*' | grep -o -- '--[a-z-]*'); do
    grep -qF -- "\\-\\-${opt#--}" <<<"$page" || { echo "ci-extra: the manual page lacks $opt" && missing=1; }
  done
  [ "$missing" = 0 ] || return 1
  # Unpacked anywhere, the game plays from its own prefix's data, not from this source tree: with
  # its Sandbox scene removed from the prefix it must fail, naming the prefix's file.
  "$root/usr/games/keepblade" --headless --scene Sandbox --frames 60 --save-dir "$root/save" >/dev/null
  rm "$root/usr/share/games/keepblade/scenes/Sandbox.json"
  if "$root/usr/games/keepblade" --headless --scene Sandbox --frames 1 --save-dir "$root/save" 2>"$root/err.txt"; then
    echo "ci-extra: the unpacked game did not read its own data"
    return 1
  fi
  grep -q "$root/usr/share/games/keepblade" "$root/err.txt" || {
    echo "ci-extra: the unpacked game read another data folder:"
    cat "$root/err.txt"
    return 1
  }
  rm -rf "$root"
  # Installing into the system is for CI machines only.
  if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
    save=$(mktemp -d)
    (cd / && /usr/games/keepblade --headless --scene Sandbox --frames 60 --save-dir "$save" >/dev/null)
    rm -rf "$save"
    echo "ci-extra: installed $(dpkg-query -W -f='${Package} ${Version}' keepblade) and played /usr/games/keepblade"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 keepblade >/dev/null
  fi
}

for s in "${steps[@]}"; do
  case $s in
    sanitize | fuzz | release | package) timed "$s" "$s" ;;
    *)
      echo "ci_extra.sh: unknown step \"$s\" (sanitize, fuzz, release, package)" >&2
      exit 2
      ;;
  esac
done
