#!/usr/bin/env bash
# The README's pictures of the boyfriend's scenes after a level, drawn by
# the game's own offscreen snapshot from an empty data folder: the autoplay
# says yes to his question after the first level and plays on; the pictures
# are taken the frame before it answers the fourth level's invitation into
# the home and the fifth level's couple reaction. A first run finds those
# frames in the log, a second draws them. Needs a built `lumi` with the
# renderer (make build).
set -euo pipefail
cd "$(dirname "$0")/.."
LUMI=${LUMI:-build/release/lumi}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run=(sim --autoplay good --autoplay-levels 5 --seed 4 --screen 450x800)
log=$("$LUMI" "${run[@]}" --data-dir "$data/find")
# The frame of the answer that follows a line holding $1.
answer_frame() {
  awk -v after="$1" 'index($0, after) { seen = 1 }
    seen && /Autoplay: answers with/ { gsub(/\[ */, ""); print $1; exit }' <<<"$log"
}
invitation=$(answer_frame "ConversationRoutine called => REQUIRED_CONVO_SCENARIO => intro_house")
couple=$(answer_frame "Relationship bar: level up to")
if [[ -z "$invitation" || -z "$couple" ]]; then
  echo "the run did not reach the home's invitation and the couple reaction" >&2
  exit 1
fi
"$LUMI" "${run[@]}" --data-dir "$data/draw" --frames "$couple" \
  --snapshot-at "$((invitation - 1)):docs/boyfriend-invitation.png" \
  --snapshot-at "$((couple - 1)):docs/couple-reaction.png" >/dev/null
echo "wrote docs/boyfriend-invitation.png and docs/couple-reaction.png"
