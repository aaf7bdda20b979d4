#!/usr/bin/env bash
# CI's web step (.ci/run): builds the web version from scratch, compares its headless traces under
# node with the desktop build's (build/keepblade, made by the test step), and plays it by touch in
# headless Chromium (web/test/browser_test.mjs). Screenshots go to build-web/shots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if ! command -v chromium >/dev/null; then
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends chromium
fi
t0=$SECONDS
JOBS=${JOBS:-$(nproc)} BINARYEN_CORES=${BINARYEN_CORES:-$(nproc)} scripts/web-build.sh
echo "web-ci: built in $((SECONDS - t0)) s"
for f in keepblade.wasm keepblade.data keepblade.js; do
  echo "web-ci: $f $(stat -c %s "build-web/$f") bytes, $(gzip -9c "build-web/$f" | wc -c) gzipped"
done
web/test/compare_traces.sh build/keepblade build-web/keepblade-node.js 0 1 2 3 4 5 6 7 8
(cd web && npm ci --no-audit --no-fund --loglevel=error)
node web/test/browser_test.mjs build-web build-web/shots
echo "web-ci: done in $((SECONDS - t0)) s"
