#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display and drives it with real key and mouse
# events (xdotool), then reads the trace: the keyboard's F flies off and lands again (with the
# flight control switched on), C draws the sword, and a click on the on-screen weapon button draws
# it too. It checks the path from the window system through the input module to the hero, which
# the headless tests (input scripts) do not take.
#
#   tools/window_input_check.sh [build/keepblade]
#
# Needs xvfb-run (package xvfb) and xdotool (package xdotool; not installed by scripts/setup.sh).
set -euo pipefail

game=${1:-build/keepblade}
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "window_input_check: $tool is missing (apt-get install ${tool/xvfb-run/xvfb})" >&2; exit 2; }
done
[[ -x $game ]] || { echo "window_input_check: no program at $game (build it first: scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: the game in a 1280 x 720 window, and the events in `drive` once the window is up.
play() {
  local trace=$1 drive=$2
  shift 2
  cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
"$game" --scene Arena --seconds 9 --save-dir "$work/save" --trace "$trace" $* &
pid=\$!
win=\$(xdotool search --sync --onlyvisible --name . | head -1)
sleep 3
xdotool windowactivate --sync "\$win" 2>/dev/null || true
$drive
wait \$pid
EOF
  chmod +x "$work/run.sh"
  xvfb-run -a -s "-screen 0 1280x720x24" "$work/run.sh" >"$work/out.txt" 2>&1
}

values() { grep -o "\"name\":\"$2\",\"value\":\"[A-Za-z]*\"" "$1" | sed 's/.*"value":"//; s/"$//' | tr '\n' ' '; }

failed=0
expect() {
  local what=$1 got=$2 want=$3
  if [[ $got == *"$want"* ]]; then
    echo "ok: $what ($got)"
  else
    echo "FAILED: $what: wanted \"$want\" in \"$got\""
    failed=1
  fi
}

play "$work/keys.jsonl" 'xdotool key f; sleep 2; xdotool key f; sleep 2; xdotool key c; sleep 1' --set flight_control=true
expect "F takes off and lands, C draws the sword" "$(values "$work/keys.jsonl" hero.baseState)" "Base Fly Base Combat"

play "$work/click.jsonl" 'xdotool mousemove --window "$win" 860 630 click 1; sleep 1.5'
expect "a click on the weapon button draws the sword" "$(values "$work/click.jsonl" hero.weaponState)" "None Sword"

exit $failed
