#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display, drives it with real key presses and
# mouse clicks (xdotool) while it records the session, then replays the recording headless and
# checks that the two traces are the same byte for byte: once in play, once from the menu through
# the loading screen into a level.
#
#   tools/replay_check.sh [build/keepblade]
#
# Needs xvfb-run (package xvfb) and xdotool.
set -euo pipefail

game=$(realpath "${1:-build/keepblade}")
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "replay_check: $tool is missing (apt-get install ${tool/xvfb-run/xvfb})" >&2; exit 2; }
done
[[ -x $game ]] || { echo "replay_check: no program at $game (build it first: scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Checks that a recorded session replays headless to the same trace, byte for byte.
check() {
  local name=$1
  "$game" --replay "$work/$name.txt" --trace "$work/$name-replay.jsonl"
  local events frames
  events=$(grep -vc ' frame \|^#\| session ' "$work/$name.txt" || true)
  frames=$(grep -c ' frame ' "$work/$name.txt" || true)
  if [[ $events -lt 3 ]]; then
    echo "FAILED: $name: the recording holds only $events device events" >&2
    exit 1
  fi
  if cmp -s "$work/$name.jsonl" "$work/$name-replay.jsonl"; then
    echo "ok: $name: $frames frames and $events device events recorded in the window replay to the same trace ($(wc -l <"$work/$name.jsonl") lines)"
  else
    echo "FAILED: $name: the replay's trace differs from the window's:" >&2
    diff "$work/$name.jsonl" "$work/$name-replay.jsonl" | head -20 >&2
    exit 1
  fi
}

# In play: keys (pause and resume, walk, draw the sword) and a click.
cat >"$work/play.sh" <<EOF
#!/usr/bin/env bash
"$game" --scene GamePlay --seconds 8 --save-dir "$work/save" --trace "$work/play.jsonl" --record "$work/play.txt" &
pid=\$!
win=\$(xdotool search --sync --onlyvisible --name . | head -1)
sleep 2
xdotool windowactivate --sync "\$win" 2>/dev/null || true
xdotool key Escape; sleep 0.7; xdotool key Escape; sleep 0.7
xdotool keydown w; sleep 1; xdotool keyup w; xdotool key c; sleep 0.8
xdotool mousemove --window "\$win" 780 620 click 1; sleep 0.8; xdotool key Escape
wait \$pid
EOF
# From the menu into a level through the loading screen, whose slices take as many steps as the
# window's frame budget allows on this machine: the recording keeps the counts, so the replay
# builds the level in the same frames.
cat >"$work/load.sh" <<EOF
#!/usr/bin/env bash
"$game" --seconds 13 --no-ads --save-dir "$work/loadsave" --trace "$work/load.jsonl" --record "$work/load.txt" &
pid=\$!
win=\$(xdotool search --sync --onlyvisible --name . | head -1)
xdotool windowactivate --sync "\$win" 2>/dev/null || true
sleep 7
xdotool mousemove --window "\$win" 640 210 click 1; sleep 1.5   # PLAY
xdotool mousemove --window "\$win" 450 280 click 1               # the first level's tile
wait \$pid
EOF
chmod +x "$work/play.sh" "$work/load.sh"
for session in play load; do
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$work/$session.sh" >"$work/out.txt" 2>&1 || {
    cat "$work/out.txt" >&2
    echo "FAILED: the windowed session ($session) did not end cleanly" >&2
    exit 1
  }
done
check play
check load
if ! grep -q '"name":"GamePlay"' "$work/load.jsonl"; then
  echo "FAILED: load: the level never loaded (no GamePlay scene in the trace)" >&2
  exit 1
fi
most=$(grep -o ' frame [^ ]* load [0-9]*' "$work/load.txt" | awk '{ if ($4 > m) m = $4 } END { print m + 0 }')
if [[ $most -lt 2 ]]; then
  echo "FAILED: load: no frame of the loading screen built more than one step ($most)" >&2
  exit 1
fi
echo "ok: load: a loading frame built up to $most steps within its budget"
