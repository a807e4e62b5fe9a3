// A build: everything a character wears and carries, slot by slot, plus
// skin, mount, key item and body changes. Levels start the Lumi in one and
// ask for another; the judging compares a character's build with it.
#pragma once

#include <string>
#include <vector>

#include "character/body_part_ids.h"
#include "character/mount_ids.h"
#include "character/standard_color.h"
#include "flow/dress_up_mode.h"
#include "keyitems/key_item_ids.h"
#include "platform/data_asset.h"
#include "track/gate_ids.h"

namespace lumi {

// One body change a build makes when a character is dressed from it,
// applied exactly like a gate of the same type and process.
//   {"gateType": "head", "gateProcess": "add", "amount": 0.5}
struct BodyModificationData {
  GateType gateType = GateType::none;
  GateProcess gateProcess = GateProcess::none;
  float amount = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("gateType", gateType);
    v("gateProcess", gateProcess);
    v("amount", amount);
  }
};

// One row of a check list: a slot, the build's part in it, and the slot's
// name as the judging shows it.
struct BodyPartCheckData {
  BodyPartType bodyPartType = BodyPartType::none;
  BodyPartID bodyPartID = BodyPartID::none;
  // Without a given name, the slot's name with every word followed by a
  // space: "lower body ", "hair ".
  std::string body_part_name;

  BodyPartCheckData() = default;
  BodyPartCheckData(BodyPartType type, BodyPartID id, std::string given_name = {});

  template <class V>
  void Fields(V& v) {
    v("bodyPartType", bodyPartType);
    v("bodyPartID", bodyPartID);
    v("body_part_name", body_part_name);
  }
};

// One judged slot, for the stickers and verdicts of the level end.
struct JudgePartData {
  bool correct = false;
  std::string part_name;
  // The judging strikes rows it has shown.
  bool marked_for_deletion = false;

  template <class V>
  void Fields(V& v) {
    v("correct", correct);
    v("part_name", part_name);
    v("marked_for_deletion", marked_for_deletion);
  }
};

// The result of comparing a character's build with the one a level asks
// for. The counts are floats because the scoring divides them.
struct PercentageMatchData {
  float correct_count = 0.0f;
  float wrong_count = 0.0f;
  float total_non_default_checked_amount = 0.0f;
  // In check-list order, the skin row last.
  std::vector<JudgePartData> judge_parts_list;

  template <class V>
  void Fields(V& v) {
    v("correct_count", correct_count);
    v("wrong_count", wrong_count);
    v("total_non_default_checked_amount", total_non_default_checked_amount);
    v("judge_parts_list", judge_parts_list);
  }

  // Correct over judged, 0..1; 0 when nothing was judged at all.
  float GetPercentage() const;
};

// content/data/builds/<name>.json; every field may be left out ("none",
// empty lists):
//   {"type": "CharacterStructureBuildData_SO",
//    "hat_id": "none", "hair_id": "bun_hair", "head_id": "normal_head",
//    "torso_id": "normal_female_torso", "lowerbody_id": "normal_female_legs",
//    "wings_id", "outfit", "skirt_id", "cape_id", "gloves_id", "shoes_id",
//    "glasses", "helmet_id", "tail_id", "smell_id", "coverup_id",
//    "bodyhair_id": part ids by name; "none" leaves the slot empty,
//    "skin_standardColor_id": "light_brown",   the untinted skin
//    "mount": "none", "key_item_id": "none",
//    "bodyModificationDatas": [{"gateType": "legs", "gateProcess": "add", "amount": 0.3}],
//    "anything_allowed_for_bodypart_type_list": ["hat"]}   slots where any
//                                                          part is right
// `ACTIVATE_MOUNT` and `ACTIVATE_KEYITEM` (seat the character on `mount`,
// hand it `key_item_id`) are the level's to set on its own copy from its
// game mode; authored builds leave them out. Copies keep them.
class CharacterStructureBuildData_SO final : public DataAsset {
  LUMI_DATA_ASSET(CharacterStructureBuildData_SO)
 public:
  BodyPartID hat_id = BodyPartID::none;
  BodyPartID hair_id = BodyPartID::none;
  BodyPartID head_id = BodyPartID::none;
  BodyPartID torso_id = BodyPartID::none;
  BodyPartID lowerbody_id = BodyPartID::none;
  BodyPartID wings_id = BodyPartID::none;
  BodyPartID outfit = BodyPartID::none;
  BodyPartID skirt_id = BodyPartID::none;
  BodyPartID cape_id = BodyPartID::none;
  BodyPartID gloves_id = BodyPartID::none;
  BodyPartID shoes_id = BodyPartID::none;
  BodyPartID glasses = BodyPartID::none;
  BodyPartID helmet_id = BodyPartID::none;
  BodyPartID tail_id = BodyPartID::none;
  BodyPartID smell_id = BodyPartID::none;
  BodyPartID coverup_id = BodyPartID::none;
  BodyPartID bodyhair_id = BodyPartID::none;
  StandardColor skin_standardColor_id = StandardColor::none;
  MountID mount = MountID::none;
  // The key-item slot: which item a dressed character is handed.
  KeyItemID key_item_id = KeyItemID::none;
  bool ACTIVATE_MOUNT = false;
  bool ACTIVATE_KEYITEM = false;
  std::vector<BodyModificationData> bodyModificationDatas;
  std::vector<BodyPartType> anything_allowed_for_bodypart_type_list;

  template <class V>
  void Fields(V& v) {
    v("hat_id", hat_id);
    v("hair_id", hair_id);
    v("head_id", head_id);
    v("torso_id", torso_id);
    v("lowerbody_id", lowerbody_id);
    v("wings_id", wings_id);
    v("outfit", outfit);
    v("skirt_id", skirt_id);
    v("cape_id", cape_id);
    v("gloves_id", gloves_id);
    v("shoes_id", shoes_id);
    v("glasses", glasses);
    v("helmet_id", helmet_id);
    v("tail_id", tail_id);
    v("smell_id", smell_id);
    v("coverup_id", coverup_id);
    v("bodyhair_id", bodyhair_id);
    v("skin_standardColor_id", skin_standardColor_id);
    v("mount", mount);
    v("key_item_id", key_item_id);
    v("ACTIVATE_MOUNT", ACTIVATE_MOUNT);
    v("ACTIVATE_KEYITEM", ACTIVATE_KEYITEM);
    v("bodyModificationDatas", bodyModificationDatas);
    v("anything_allowed_for_bodypart_type_list", anything_allowed_for_bodypart_type_list);
  }

  // Content rule: every slot holds `none` or a part of that slot.
  void CheckContent(std::vector<std::string>& problems) const override;

  // The slots a build has, in the order the judging lists them.
  static constexpr int kCheckedSlotCount = 17;
  static const BodyPartType kCheckedSlots[kCheckedSlotCount];

  // The build's field for a slot; null for the types that have no slot
  // (`none`, the arms, `hip`, the shins).
  BodyPartID* SlotField(BodyPartType type);
  const BodyPartID* SlotField(BodyPartType type) const;
  // The build's part in a slot; `none` for types without a slot.
  BodyPartID GetBodyPartID(BodyPartType type) const;

  // Is part `id` right in slot `type` for this build? In a level that lets
  // the player dress freely (`freely_choose`, passed by the level while it
  // is being played; anything else otherwise) every part is; so is any part
  // in an anything-allowed slot. Otherwise only the build's own part, `none`
  // matching only `none`. Types without a slot are never right.
  bool IsCorrect(BodyPartType type, BodyPartID id, DressUpMode level_dress_up_mode) const;
  // Is `color` this build's skin colour?
  bool IsCorrect(StandardColor color) const;
  // A new list, one row per slot in `kCheckedSlots` order, with this
  // build's parts and the slots' display names.
  std::vector<BodyPartCheckData> GetBodyPartsCheckList() const;
  // Compares `other_character` (a character's working build) with this one
  // (the build a level asks for), slot by slot and then the skin, logging a
  // coloured line per row. Slots both leave empty, and a skin both leave
  // untinted, are not judged.
  PercentageMatchData PercentageMatch(const CharacterStructureBuildData_SO& other_character,
                                      DressUpMode level_dress_up_mode) const;
};

}  // namespace lumi
