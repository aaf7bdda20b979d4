#!/usr/bin/env bash
# Installs the Debian packages of the named sets that are missing:
#   play  deps/apt-packages.txt: building and playing the game (the default)
#   test  deps/apt-test.txt: the test suite
#   ci    deps/apt-ci.txt: CI's longer checks (sanitizers, fuzzing, the package's checks)
# As root it runs apt-get itself, as another user through sudo; without sudo it prints the command
# to run as root and exits with status 1. KB_DEPS_DIR reads the lists from another folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps=${KB_DEPS_DIR:-$here/deps}
sets=("$@")
[ ${#sets[@]} -eq 0 ] && sets=(play)
pkgs=()
for s in "${sets[@]}"; do
  case $s in
    play) list=$deps/apt-packages.txt ;;
    test) list=$deps/apt-test.txt ;;
    ci) list=$deps/apt-ci.txt ;;
    *)
      echo "setup: unknown set \"$s\" (play, test, ci)" >&2
      exit 2
      ;;
  esac
  mapfile -t -O "${#pkgs[@]}" pkgs < <(sed 's/#.*//; s/^[[:space:]]*//; s/[[:space:]]*$//; /^$/d' "$list")
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "setup: missing Debian packages ($(id -un 2>/dev/null || id -u) has no sudo to install them); run as root (su -):" >&2
  echo "  $command" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
