#!/usr/bin/env bash
# The README's pictures of the game, drawn by its own offscreen snapshots
# (`lumi sim --snapshot-at`) from an empty data folder: the first level's
# start screen, its tutorial and the Lumi on the run. Needs a built `lumi`
# with the renderer (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --script scripts/level_run.json --screen 450x800 --data-dir "$data" \
  --snapshot-at 156:docs/level-start.png --snapshot-at 170:docs/level-tutorial.png \
  --snapshot docs/level-run.png >/dev/null
echo "wrote docs/level-start.png docs/level-tutorial.png docs/level-run.png"
