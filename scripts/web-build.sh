#!/usr/bin/env bash
# Builds the game for the web (WebAssembly + WebGL2) into build-web/: index.html, keepblade.js,
# keepblade.wasm, keepblade.data, the manifest, icons and service worker, and keepblade-node.js
# (the same game for node, headless, reading files straight from disk, for trace comparisons).
#
# On a fresh Debian 12 it installs emscripten, binaryen and the source packages of SDL2, Bullet and
# Recast/Detour (a deb-src entry is derived from the machine's own Debian entries), then builds
# those libraries once into the cache folder (KB_WEB_CACHE, default ~/.cache/keepblade-web).
#
#   scripts/web-build.sh            # everything
#   scripts/web-build.sh --libs     # only the set-up and the libraries
# Extra arguments after -- go to cmake. JOBS (default 6) and BINARYEN_CORES (default 4) bound the
# cores taken.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KB_WEB_CACHE:-$HOME/.cache/keepblade-web}
jobs=${JOBS:-6}
export BINARYEN_CORES=${BINARYEN_CORES:-4}
only_libs=""
if [ "${1:-}" = --libs ]; then only_libs=yes && shift; fi
[ "${1:-}" = -- ] && shift

say() { echo "web-build: $*"; }
die() { echo "web-build: $*" >&2; exit 1; }

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# --- packages ----------------------------------------------------------------------------------
packages=(emscripten binaryen dpkg-dev cmake make)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p"); done
if [ "${#missing[@]}" -gt 0 ]; then
  say "installing ${missing[*]}"
  sudo_if_needed apt-get update -q
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# emcc is a node program that needs Debian's node modules (acorn) when the machine's node is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- emscripten with a writable cache ----------------------------------------------------------
mkdir -p "$cache"
export EM_CONFIG=$cache/emscripten.config
if [ ! -f "$cache/em-cache/.copied" ]; then
  say "copying emscripten's cache (once)"
  rm -rf "$cache/em-cache"
  cp -r /usr/share/emscripten/cache "$cache/em-cache"
  touch "$cache/em-cache/.copied"
fi
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG.new"
printf '\nCACHE = %s\n' "'$cache/em-cache'" >>"$EM_CONFIG.new"
mv "$EM_CONFIG.new" "$EM_CONFIG"

# --- source packages ---------------------------------------------------------------------------
# A deb-src twin of every enabled Debian entry of the machine (same addresses, suites, components).
ensure_deb_src() {
  if apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then return 0; fi
  local out=/etc/apt/sources.list.d/keepblade-web-src.sources tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled: *no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" && $0 ~ /debian/ {
           $1 = ""; sub(/^ /, "");
           printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $1, $2;
           for (i = 3; i <= NF; i++) printf " %s", $i; printf "\n\n" }' "$f" | grep -v '^URIs: \[' >>"$tmp" || true
  done
  [ -s "$tmp" ] || die "no Debian entry in the apt sources to derive a deb-src entry from"
  say "adding deb-src entries to $out"
  sudo_if_needed install -m 644 "$tmp" "$out"
  rm -f "$tmp"
  sudo_if_needed apt-get update -q
}

fetch_source() {  # fetch_source PACKAGE: unpacks the source package into $cache/src/PACKAGE
  local pkg=$1
  [ -d "$cache/src/$pkg" ] && return 0
  ensure_deb_src
  mkdir -p "$cache/src/.work-$pkg"
  (cd "$cache/src/.work-$pkg" && apt-get source -q --download-only "$pkg" >/dev/null &&
    dpkg-source --no-check -x ./*.dsc tree >/dev/null)
  mv "$cache/src/.work-$pkg/tree" "$cache/src/$pkg"
  rm -rf "$cache/src/.work-$pkg"
}

# --- the libraries -----------------------------------------------------------------------------
prefix=$cache/prefix
lib_flags="-O2 -fexceptions"
build_lib() {  # build_lib NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 src=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  say "building $name for WebAssembly"
  rm -rf "$cache/build-$name"
  emcmake cmake -S "$src" -B "$cache/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="$lib_flags" -DCMAKE_CXX_FLAGS="$lib_flags" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 ||
    die "configuring $name failed: see $cache/build-$name.log"
  cmake --build "$cache/build-$name" -j"$jobs" >>"$cache/build-$name.log" 2>&1 || die "building $name failed: see $cache/build-$name.log"
  cmake --install "$cache/build-$name" >>"$cache/build-$name.log" 2>&1 || die "installing $name failed: see $cache/build-$name.log"
  touch "$prefix/.built-$name"
}

mkdir -p "$cache/src" "$prefix"
fetch_source libsdl2
fetch_source bullet
fetch_source recastnavigation
build_lib sdl2 "$cache/src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build_lib bullet "$cache/src/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON
build_lib recast "$cache/src/recastnavigation" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
[ -n "$only_libs" ] && { say "libraries ready in $prefix"; exit 0; }

# --- the game ----------------------------------------------------------------------------------
out=$root/build-web
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKB_WEB_PREFIX="$prefix" "$@" >/dev/null
cmake --build "$out" -j"$jobs" --target keepblade keepblade-node keepblade-page
# The service worker's cache is named after what it holds.
version=$(cat "$out"/keepblade.js "$out"/keepblade.wasm "$out"/keepblade.data "$out"/page.js "$out"/page.css \
  "$out"/index.html | sha256sum | cut -c1-16)
sed -i "s/@VERSION@/$version/" "$out/service-worker.js"
say "built $out/index.html"
