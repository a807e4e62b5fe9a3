#!/usr/bin/env bash
# The README's pictures of the track's hazards and jumps, drawn by the
# game's own offscreen snapshots: the autoplay plays the spiral springs
# (level 19) on its good side and the picture is taken as she leaps off the
# first ramp, the coins lining her arc (the rival in the air on her lane);
# then the saw mill (level 17), as she runs up to the first saw blade with
# the dragon egg beside her. Needs a built `lumi` with the renderer and
# bench/lumi_due_level_save (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
SAVE_TOOL=${SAVE_TOOL:-build/release/bench/lumi_due_level_save}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$SAVE_TOOL" "$data/spiral" 19
"$LUMI" sim --autoplay good --screen 450x800 --data-dir "$data/spiral" --frames 816 \
  --snapshot-at 815:docs/jump-arc.png >/dev/null
echo "wrote docs/jump-arc.png"
"$SAVE_TOOL" "$data/saw" 17
"$LUMI" sim --autoplay good --screen 450x800 --data-dir "$data/saw" --frames 386 \
  --snapshot-at 385:docs/hazard-saw-mill.png >/dev/null
echo "wrote docs/hazard-saw-mill.png"
