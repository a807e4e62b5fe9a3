#!/usr/bin/env bash
# The README's pictures, drawn by the game's own offscreen snapshots
# (`lumi sim --snapshot-at`): the game's first level as it opens after the
# boot, and the engine demo's start, run through the gates and finish shot
# with its confetti. Needs a built `lumi` (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --scene demo --script scripts/demo_run.json --screen 450x800 --data-dir "$data" \
  --snapshot-at 60:docs/demo-start.png --snapshot-at 330:docs/demo-run.png --snapshot docs/demo-finish.png >/dev/null
"$LUMI" sim --frames 400 --screen 450x800 --data-dir "$data/game" --snapshot docs/game-start.png >/dev/null
echo "wrote docs/game-start.png docs/demo-start.png docs/demo-run.png docs/demo-finish.png"
