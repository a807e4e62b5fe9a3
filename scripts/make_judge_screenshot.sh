#!/usr/bin/env bash
# The README's picture of the judge podium mid-verdict, drawn by the game's
# own offscreen snapshot from an empty data folder: the testers' panel opens
# the second level (frost_bend, beside the rival), the Lumi runs its good
# side, and the picture is taken while the judges' stickers fly and the
# percentages count. Needs a built `lumi` with the renderer (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --script scripts/judge_run.json --screen 450x800 --data-dir "$data" --frames 2901 \
  --snapshot-at 2900:docs/judge-podium.png >/dev/null
echo "wrote docs/judge-podium.png"
