#!/usr/bin/env bash
# The README's pictures of the key-item levels, drawn by the game's own
# offscreen snapshots: the autoplay plays the sunflower field (level 8) on
# its good side and the picture is taken late in the run with the flower
# full; then the turtle beach (level 9), the picture taken as the grown egg
# has hatched its turtle over her head. Needs a built `lumi` with the
# renderer and bench/lumi_due_level_save (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
SAVE_TOOL=${SAVE_TOOL:-build/release/bench/lumi_due_level_save}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$SAVE_TOOL" "$data/flower" 8
"$LUMI" sim --autoplay good --screen 450x800 --data-dir "$data/flower" --frames 1651 \
  --snapshot-at 1650:docs/key-item-run.png >/dev/null
echo "wrote docs/key-item-run.png"
"$SAVE_TOOL" "$data/egg" 9
"$LUMI" sim --autoplay good --screen 450x800 --data-dir "$data/egg" --frames 3131 \
  --snapshot-at 3130:docs/hatch-egg.png >/dev/null
echo "wrote docs/hatch-egg.png"
