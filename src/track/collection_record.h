// What running through a gate or into a pick-up does, stated once by the
// thing collected: the change, whether it was a good choice, and the number
// the gate showed. Whoever passed reads only this: the Lumi's runner for her
// feedback, coins and bubbles, her character or the rival's for the change.
#pragma once

#include <string>
#include <vector>

#include "character/gate_change_data.h"

namespace lumi {

class BodyPartWidget;
class KeyItemCollectableWidget;
class MountPartWidget;
class PartsItemWidget;

enum class CollectionKind { gate, body_parts, mount_parts, key_item_ring };

// Built by the collected thing at the moment it is passed and handed over at
// once (HandToPasser); it is not kept.
struct CollectionRecord {
  CollectionKind kind = CollectionKind::gate;
  // A good choice for the level's goal: the green flash and sound, and the
  // coins a good choice pays, or the red ones.
  bool good = false;

  // ---- gates: what changes on the character, with the amount it applies
  // (the hidden amount of a gate that hides it), and what the gate showed:
  // its amount and its number ("+50", "x2", "<sprite=1>2.5"), which a
  // key-item level pays and bubbles instead.
  GateChangeData change;
  float shown_amount = 0.0f;
  std::string number_text;

  // ---- pick-ups: the part models a part pick-up carries (in order; an
  // empty entry as null), the parts of a mount-part pick-up.
  std::vector<const BodyPartWidget*> body_parts;
  std::vector<const MountPartWidget*> mount_parts;
  // The part pick-up itself, which flies into the Lumi's head before its
  // parts go on; the ring, which chimes.
  PartsItemWidget* parts_item = nullptr;
  KeyItemCollectableWidget* ring = nullptr;
};

}  // namespace lumi
