#!/usr/bin/env bash
# The README's picture of the rewards screen, drawn by the game's own
# offscreen snapshot from an empty data folder: the autoplay wins the first
# level, stops the multiplier's dial on X5, closes the video early (so the
# dial stays), collects plainly, and the picture is taken while the coins
# fly into the counter. Needs a built `lumi` with the renderer (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --autoplay good --sdk scripts/rewards_screen_sdk.json --screen 450x800 --data-dir "$data" \
  --frames 2873 --snapshot-at 2872:docs/rewards-screen.png >/dev/null
echo "wrote docs/rewards-screen.png"
