#!/usr/bin/env bash
# Plays the longest level ("candy_lane") in the window as a player does and
# leaves the session's frame times: boots the game under a virtual X display
# with software rendering (llvmpipe on two threads, 450 x 800), taps to play,
# holds the finger and steers from side to side, then quits. Writes
# frame_times.json (the histogram of `lumi play --stats`) and a screenshot of
# the run to OUT.
#   scripts/window_frame_times.sh OUT [DISPLAY_NUMBER] [SECONDS_RUNNING]
# Needs a built lumi and bench/lumi_due_level_save (make build), Xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/window_frame_times.sh OUT [DISPLAY_NUMBER] [SECONDS_RUNNING]}
display=:${2:-99}
seconds=${3:-40}
LUMI=${LUMI:-build/release/lumi}
mkdir -p "$out"
data=$(mktemp -d)
Xvfb "$display" -screen 0 600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
# A save that makes the third level due, its lesson already given.
"${SAVE_TOOL:-build/release/bench/lumi_due_level_save}" "$data" 3
export DISPLAY=$display LP_NUM_THREADS=2 ALSOFT_DRIVERS=null
"$LUMI" play --stats --data-dir "$data" >"$out/play.log" 2>&1 &
game=$!
# Boot, the loading screen and the level opening.
for _ in $(seq 60); do
  grep -q "AttachLevelInstanceManager" "$data/lumi.log" 2>/dev/null && break
  sleep 0.5
done
sleep 2
xdotool mousemove 225 660 click 1   # "TAP TO PLAY"
sleep 1
xdotool mousemove 225 500 mousedown 1
x=225
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
  sleep 0.5
  x=$((x == 225 ? 315 : x == 315 ? 135 : 315))
  xdotool mousemove "$x" 500
done
xdotool key F12
sleep 0.5
xdotool mouseup 1
xdotool key Escape
sleep 0.3
xdotool key y
wait $game
cp "$data/frame_times.json" "$out/"
cp "$data"/screenshot-*.png "$out/run.png" 2>/dev/null || true
grep -E "Frame times|Frames:" "$out/play.log" || true
