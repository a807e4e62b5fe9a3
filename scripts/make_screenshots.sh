#!/usr/bin/env bash
# Pictures of the engine demo, drawn by the game's own offscreen snapshots
# (`lumi sim --snapshot-at`): its start, the run through the gates and the
# finish shot with its confetti. Needs a built `lumi` (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --scene demo --script scripts/demo_run.json --screen 450x800 --data-dir "$data" \
  --snapshot-at 60:docs/demo-start.png --snapshot-at 360:docs/demo-run.png --snapshot docs/demo-finish.png >/dev/null
echo "wrote docs/demo-start.png docs/demo-run.png docs/demo-finish.png"
