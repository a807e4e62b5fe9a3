// How each kind of part goes on a character: one description per slot (the
// part type, where it is worn, the working build's record of it, how it
// comes on and the slot's own rules), read by the character structure's one
// part setter. A new kind of part is a new row, not a new setter.
#pragma once

#include <string_view>
#include <vector>

#include "character/body_part_ids.h"
#include "platform/component.h"

namespace lumi {

class BodyPartWidget;
class BodyStructureWidget;
class CharacterStructureBuildData_SO;
class CharacterStructureWidget;
class Transform;

// Where a part comes from.
enum class SlotSource {
  catalogue,   // a copy of the catalogue's model
  ready_made,  // the entry with that id of a list ready-made on the character
  own,         // the slot has a setter of its own (head, torso, outfit,
               // lower body, cover-up): the description names it
};

// How a catalogue part goes on.
enum class SlotAttach {
  at_once,        // on its holder at its own size (hats, hair, skirts)
  grows_in,       // on its holder, growing from nothing over 0.25 s
  pair_on_bones,  // grows in with no holder, then visual i goes on bone i
                  // of the rig's list (gloves on the hands, shoes on the feet)
  shown,          // a ready-made part, switched on and shown
};

// Where it is worn.
enum class SlotHolder { none, hair_holder, skirt_holder, first_spine_bone, fourth_spine_bone };

// What becomes of the part worn before.
enum class PutAway {
  switch_off,             // its object goes off
  remove,                 // its kind takes it off (gloves and shoes hide
                          // their visuals, a smell stops its puffs)
  switch_off_and_remove,  // both (body hair)
};

// What `none` asks of a slot whose part goes first.
enum class NoneRule {
  looked_up,         // like any id: nothing is found (and logged), the slot empties, `none` is recorded
  stops,             // `none` is recorded and nothing more happens (the slot keeps the part put away)
  stops_unrecorded,  // nothing more happens, not even the record (capes)
};

struct SlotKind {
  BodyPartType type = BodyPartType::none;
  // The working build's record of the slot.
  BodyPartID CharacterStructureBuildData_SO::*build_field = nullptr;
  SlotSource source = SlotSource::catalogue;
  SlotAttach attach = SlotAttach::at_once;
  SlotHolder holder = SlotHolder::none;
  PutAway put_away = PutAway::switch_off;
  // True: the part before stays on until a new one is found, and the id is
  // recorded only when one is (hats, hair, skirts, wings). False: the part
  // before goes first and the id is recorded whatever is found.
  bool keeps_until_found = false;
  NoneRule none = NoneRule::looked_up;
  // Logged with the id before anything else, or empty ("SetSmell {}").
  std::string_view log_line;
  // The part component the slot holds, or null when a part is of another
  // kind (`AsKind<HatWidget>`).
  BodyPartWidget* (*as_kind)(BodyPartWidget*) = nullptr;
  // Ready-made slots: the character's entry with an id, or null.
  BodyPartWidget* (*ready_made)(const CharacterStructureWidget&, BodyPartID) = nullptr;
  // Pairs: the rig's bones visual i goes on, and the visuals of a part.
  std::vector<Ref<Transform>> BodyStructureWidget::*pair_bones = nullptr;
  std::vector<Transform*> (*pair_visuals)(BodyPartWidget&) = nullptr;
  std::string_view visual_word, bone_word;  // "glove", "hand": for what is logged
  // The slot's own rules, run on the character around putting a part on:
  // before it is attached (hair needs a head; wings start ungrown), and
  // once it is on (wings follow their anchor and grow in).
  void (CharacterStructureWidget::*before_wearing)(BodyPartWidget&) = nullptr;
  void (CharacterStructureWidget::*after_wearing)(BodyPartWidget&) = nullptr;
  // Own slots: the whole setter.
  void (CharacterStructureWidget::*own_setter)(BodyPartID) = nullptr;
};

// A slot for every checked slot of a build: the 17 a judge looks at.
inline constexpr std::size_t kSlotKindCount = 17;

template <class Kind>
BodyPartWidget* AsKind(BodyPartWidget* part) {
  return dynamic_cast<Kind*>(part);
}

}  // namespace lumi
