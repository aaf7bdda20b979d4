#!/usr/bin/env bash
# Serves the web build (build-web/, made by scripts/web-build.sh) on 127.0.0.1 for a browser:
#   scripts/web-serve.sh [PORT]     (default 8080), then open http://127.0.0.1:PORT/
# 127.0.0.1 counts as a secure origin, so the service worker and the saves work as on a real host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
[ -f "$root/build-web/index.html" ] || { echo "web-serve: no build-web/index.html: run scripts/web-build.sh" >&2; exit 2; }
echo "web-serve: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web"
