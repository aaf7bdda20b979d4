#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display and drives it with real key and mouse
# events (xdotool), then reads the trace: the keyboard's F flies off and lands again (with the
# flight control switched on), C draws the sword, and a click on the on-screen weapon button draws
# it too; from the splash, clicks on PLAY, the first level's tile, the cut scene's Skip, the
# objective's button (a story level has no camera flight after it), the pause button and Resume
# lead into play, pause it and resume it, the pointer showing on the panels and hidden in play; F11 fills the screen
# with no window manager and another window taking the focus pauses. It checks the path
# from the window system through the input module to the hero and the interface, which the
# headless tests (input scripts) do not take.
#
#   tools/window_input_check.sh [build/keepblade] [folder for the level flow's window pictures]
#
# Needs xvfb-run (package xvfb), xdotool and xwininfo and xmessage (x11-utils); scripts/setup.sh installs them.
set -euo pipefail

game=${1:-build/keepblade}
pictures=${2:-}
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
"$game" --scene Arena --seconds 16 --save-dir "$work/save" --trace "$trace" $* &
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

# The level flow from the splash, by the window's own mouse; the screen is 1280 x 720, the
# interface's reference size, so its units are pixels. The ads are counted but not drawn, so no
# house card covers the level as it starts. A picture of each step goes to $pictures when given.
flow() {
  local trace=$1
  cat >"$work/flow.sh" <<EOF
#!/usr/bin/env bash
"$game" --seconds 40 --no-ads --save-dir "$work/flowsave" --trace "$trace" &
pid=\$!
win=\$(xdotool search --sync --onlyvisible --name . | head -1)
xdotool windowactivate --sync "\$win" 2>/dev/null || true
xprop -id "\$win" _NET_WM_ICON | head -1 >"$work/icon.txt"
shot() { [[ -z "$pictures" ]] || import -window root "$pictures/\$1.png"; }
click() { xdotool mousemove --window "\$win" \$1 \$2 click 1; sleep \$3; shot \$4; }
sleep 7; shot menu
click 640 210 1.5 levels      # PLAY
click 450 280 6 cutscene      # the tile of level 1 (index 0); the cut scene starts 2 s in
click 1157 60 1.5 objective   # Skip; the objective panel opens 0.2 s later
click 640 500 1.5 play        # the objective's button: play begins, the controls are back
click 1220 60 1.5 pause       # the pause button
click 640 300 1.5 resumed     # Resume
kill \$pid; wait \$pid
EOF
  chmod +x "$work/flow.sh"
  xvfb-run -a -s "-screen 0 1280x720x24" "$work/flow.sh" >"$work/out.txt" 2>&1 || true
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

# No key reaches the hero during the level's opening: F pressed then does nothing. Skip the cut
# scene and close the objective, and F and C act.
play "$work/keys.jsonl" 'xdotool key f; sleep 1; for at in "1157 60" "640 500"; do xdotool mousemove --window "$win" $at click 1; sleep 1; done; xdotool key f; sleep 2; xdotool key f; sleep 2; xdotool key c; sleep 1' --set flight_control=true
expect "F takes off and lands, C draws the sword" "$(values "$work/keys.jsonl" hero.baseState)" "Base Fly Base Combat"

# The level opens with its cut scene: Skip it and close the objective first, for the on-screen
# controls to be back. A mouse hides the touch controls unless the store
# says to show them always, as here.
mkdir -p "$work/save" && printf 's touch_controls always\n' >"$work/save/store.txt"
play "$work/click.jsonl" 'sleep 1; for at in "1157 60" "640 500"; do xdotool mousemove --window "$win" $at click 1; sleep 1.5; done; xdotool mousemove --window "$win" 780 620 click 1; sleep 1.5'
expect "a click on the weapon button draws the sword" "$(values "$work/click.jsonl" hero.weaponState)" "None Sword"
rm -f "$work/save/store.txt"

# F11 and the focus on a bare X server (xvfb-run runs no window manager): F11 makes the window
# cover the 1920 x 1080 screen and F11 again gives the window back; another client taking the
# focus (xmessage, package x11-utils) pauses the level, as the pause button does.
cat >"$work/window.sh" <<EOF
#!/usr/bin/env bash
"$game" --scene Arena --seconds 14 --save-dir "$work/wsave" --trace "$work/window.jsonl" &
pid=\$!
win=\$(xdotool search --sync --onlyvisible --name . | head -1)
sleep 3
xdotool windowfocus --sync "\$win" 2>/dev/null || true
size() { xwininfo -id "\$win" | sed -n 's/.*Width: *//p; s/.*Height: *//p' | paste -sd x; }
echo "windowed \$(size)" >"$work/geometry.txt"
xdotool key F11; sleep 2; echo "fullscreen \$(size)" >>"$work/geometry.txt"
xdotool key F11; sleep 2; echo "windowed \$(size)" >>"$work/geometry.txt"
if command -v xmessage >/dev/null; then
  xmessage -geometry 200x80+0+0 focus & other=\$!
  sleep 1; xdotool windowfocus --sync "\$(xdotool search --name xmessage | head -1)"; sleep 1.5
  xdotool windowfocus --sync "\$win"; sleep 1
  kill \$other
fi
wait \$pid
EOF
chmod +x "$work/window.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/window.sh" >"$work/out.txt" 2>&1 || true
expect "F11 covers the screen without a window manager and gives the window back" "$(tr '\n' ' ' <"$work/geometry.txt")" "windowed 1280x720 fullscreen 1920x1080 windowed 1280x720"
if command -v xmessage >/dev/null; then
  expect "another window taking the focus pauses the level" "$(values "$work/window.jsonl" currentGameState)" "GamePlay LevelPaused"
fi

[[ -z $pictures ]] || mkdir -p "$pictures"
flow "$work/flow.jsonl"
expect "the clicks go through the menu to the level" "$(grep -o '"ev":"scene","name":"[A-Za-z]*"' "$work/flow.jsonl" | sed 's/.*"name":"//; s/"$//' | tr '\n' ' ')" "Splash MainMenu Loading GamePlay"
expect "skip, objective, pause and resume" "$(values "$work/flow.jsonl" currentGameState)" "GamePlay LevelObjective GamePlay LevelPaused GamePlay"
expect "the HUD's panel follows" "$(values "$work/flow.jsonl" hud.currentMeue)" "LevelObjective GamePlayHUD LevelPaused GamePlayHUD"
expect "the window carries the game's icon" "$(cat "$work/icon.txt" 2>/dev/null)" "Icon (64 x 64)"
expect "the pointer shows on the menus and panels, hides in play" "$(grep -o '"ev":"pointer","visible":[a-z]*' "$work/flow.jsonl" | sed 's/.*://' | tr '\n' ' ')" "true false true false true false"

exit $failed
