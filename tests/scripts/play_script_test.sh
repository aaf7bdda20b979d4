#!/usr/bin/env bash
# scripts/play.sh where it cannot play: without a display, and as a user who lacks packages and has
# no sudo. Each must stop at once (nothing installed, nothing built) with its status and one line
# that says what to do. The scripts run from a copy, so that an unprivileged user can read them.
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/deps"
cp "$src/scripts/play.sh" "$src/scripts/setup.sh" "$work/scripts/"
chmod -R a+rX "$work"
failed=0
check() {  # NAME STATUS-WANTED STATUS-GOT TEXT-WANTED TEXT-GOT
  if [ "$3" != "$2" ] || ! grep -qF -- "$4" <<<"$5"; then
    echo "FAILED: $1: status $3 (wanted $2), output:"
    echo "$5"
    failed=1
  else
    echo "ok: $1"
  fi
}

out=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$work/scripts/play.sh" 2>&1)
check "no display" 4 $? "play: no display to play on (DISPLAY and WAYLAND_DISPLAY are unset)" "$out"
[ "$(wc -l <<<"$out")" -eq 1 ] || { echo "FAILED: no display: more than one line"; failed=1; }
printf 'kb-no-such-package\n' >"$work/deps/apt-packages.txt"

# A user without sudo: as root, the unprivileged "nobody"; as anyone else, that user, if sudo is
# not on the path.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
elif PATH=/usr/bin:/bin command -v sudo >/dev/null; then
  echo "skipped: the user without sudo (this user has sudo)"
  [ $failed = 0 ] && exit 77
  exit 1
fi
out=$("${run_as[@]}" env PATH=/usr/bin:/bin DISPLAY=:0 KB_DEPS_DIR="$work/deps" bash "$work/scripts/play.sh" 2>&1)
check "no sudo" 1 $? "apt-get update && apt-get install -y --no-install-recommends kb-no-such-package" "$out"
# A headless run needs no display: it goes on to the set-up, which stops the same way.
out=$("${run_as[@]}" env -u DISPLAY PATH=/usr/bin:/bin KB_DEPS_DIR="$work/deps" bash "$work/scripts/play.sh" --headless 2>&1)
check "no sudo, headless" 1 $? "run as root (su -):" "$out"
[ -e "$work/build" ] && { echo "FAILED: a build was started"; failed=1; }
exit $failed
