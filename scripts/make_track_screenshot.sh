#!/usr/bin/env bash
# The README's picture of the track mid-run, drawn by the game's own
# offscreen snapshot (`lumi sim --snapshot-at`) from an empty data folder:
# the first level run through its good side, just after the skirt gate (the
# "+10" bubble rising, the wrong gate beside her, the hat pick-ups and the
# money gates ahead). Needs a built `lumi` with the renderer (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --script scripts/track_run.json --screen 450x800 --data-dir "$data" --frames 1601 \
  --snapshot-at 1600:docs/track-run.png >/dev/null
echo "wrote docs/track-run.png"
