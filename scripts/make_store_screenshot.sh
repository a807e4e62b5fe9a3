#!/usr/bin/env bash
# The README's picture of the store, drawn by the game's own offscreen
# snapshot from an empty data folder: on the first level the player saves
# the character editor, opens the store on its boyfriends' tab, watches the
# 400-coin video three times and buys Prince Charming, who turns on the
# preview stage while "Purchased!" floats over the screen. Needs a built
# `lumi` with the renderer (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$LUMI" sim --script scripts/store_screen.json --sdk scripts/store_screen_sdk.json --screen 450x800 \
  --data-dir "$data" --snapshot docs/store-boyfriends.png >/dev/null
echo "wrote docs/store-boyfriends.png"
