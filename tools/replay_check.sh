#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display, drives it with real key presses and a
# mouse click (xdotool) while it records the session, then replays the recording headless and
# checks that the two traces are the same byte for byte.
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

cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
"$game" --scene GamePlay --seconds 8 --save-dir "$work/save" --trace "$work/window.jsonl" --record "$work/session.txt" &
pid=\$!
win=\$(xdotool search --sync --onlyvisible --name . | head -1)
sleep 2
xdotool windowactivate --sync "\$win" 2>/dev/null || true
xdotool key Escape; sleep 0.7; xdotool key Escape; sleep 0.7
xdotool keydown w; sleep 1; xdotool keyup w; xdotool key c; sleep 0.8
xdotool mousemove --window "\$win" 780 620 click 1; sleep 0.8; xdotool key Escape
wait \$pid
EOF
chmod +x "$work/run.sh"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$work/run.sh" >"$work/out.txt" 2>&1 || {
  cat "$work/out.txt" >&2
  echo "FAILED: the windowed session did not end cleanly" >&2
  exit 1
}
"$game" --replay "$work/session.txt" --trace "$work/replay.jsonl"

events=$(grep -vc ' frame \|^#\| session ' "$work/session.txt" || true)
frames=$(grep -c ' frame ' "$work/session.txt" || true)
if [[ $events -lt 5 ]]; then
  echo "FAILED: the recording holds only $events device events" >&2
  exit 1
fi
if cmp -s "$work/window.jsonl" "$work/replay.jsonl"; then
  echo "ok: $frames frames and $events device events recorded in the window replay to the same trace ($(wc -l <"$work/window.jsonl") lines)"
else
  echo "FAILED: the replay's trace differs from the window's:" >&2
  diff "$work/window.jsonl" "$work/replay.jsonl" | head -20 >&2
  exit 1
fi
