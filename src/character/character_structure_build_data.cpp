/*
 * Holds the record of which part fills each slot of a character and scores one such record against
 * another. SlotField maps a slot type to its field, and the content check, the check lists and the
 * single-slot comparison all read the fields through it. PercentageMatch builds a check list for
 * both sides in the order of `kCheckedSlots`, compares them pair by pair, then compares the skin
 * colour. The object it is called on is the reference, and the argument is the character being
 * judged. The counts it gathers become a fraction in GetPercentage.
 */
#include "character/character_structure_build_data.h"

#include <algorithm>

#include "character/body_parts_database.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(CharacterStructureBuildData_SO)

BodyPartCheckData::BodyPartCheckData(BodyPartType type, BodyPartID id, std::string given_name)
    : bodyPartType(type), bodyPartID(id), body_part_name(std::move(given_name)) {
  // Tests the member, since `given_name` has already been moved from. A name that was passed in is
  // kept as it is; otherwise one is made from the slot type.
  if (!body_part_name.empty()) return;
  std::string_view name = EnumName(type);
  // Declared outside the `if` because `name` is only a view; the text it points to must live until
  // the loop below is done.
  std::string fallback;
  if (name.empty()) {
    fallback = EnumText(type);
    name = fallback;
  }
  // Copies one word per pass and puts a space after each, including the last: `lower_body` becomes
  // "lower body ". On the last pass `underscore` is npos, so substr takes all that remains.
  while (true) {
    std::size_t underscore = name.find('_');
    body_part_name.append(name.substr(0, underscore));
    body_part_name.push_back(' ');
    if (underscore == std::string_view::npos) break;
    name.remove_prefix(underscore + 1);
  }
}

float PercentageMatchData::GetPercentage() const {
  // Avoids dividing zero by zero when no slot was counted. Otherwise the result is a fraction, not
  // a number out of 100: 3 correct of 4 counted gives 0.75.
  if (total_non_default_checked_amount == 0.0f && correct_count == 0.0f) return 0.0f;
  return correct_count / total_non_default_checked_amount;
}

// `kFieldNames` in CheckContent runs parallel to this order, so a slot added or moved here must be
// added or moved there too.
const BodyPartType CharacterStructureBuildData_SO::kCheckedSlots[kCheckedSlotCount] = {
    BodyPartType::hat,     BodyPartType::hair,     BodyPartType::head,   BodyPartType::torso, BodyPartType::lower_body,
    BodyPartType::wings,   BodyPartType::outfit,   BodyPartType::skirt,  BodyPartType::cape,  BodyPartType::gloves,
    BodyPartType::shoes,   BodyPartType::glasses,  BodyPartType::helmet, BodyPartType::tail,  BodyPartType::smell,
    BodyPartType::coverup, BodyPartType::body_hair};

const BodyPartID* CharacterStructureBuildData_SO::SlotField(BodyPartType type) const {
  // Casting const away is harmless here, as the other overload only takes an address and writes
  // nothing; the result is const again on return.
  return const_cast<CharacterStructureBuildData_SO*>(this)->SlotField(type);
}

BodyPartID* CharacterStructureBuildData_SO::SlotField(BodyPartType type) {
  switch (type) {
    case BodyPartType::hat:
      return &hat_id;
    case BodyPartType::hair:
      return &hair_id;
    case BodyPartType::head:
      return &head_id;
    case BodyPartType::torso:
      return &torso_id;
    case BodyPartType::lower_body:
      return &lowerbody_id;
    case BodyPartType::wings:
      return &wings_id;
    case BodyPartType::outfit:
      return &outfit;
    case BodyPartType::skirt:
      return &skirt_id;
    case BodyPartType::cape:
      return &cape_id;
    case BodyPartType::gloves:
      return &gloves_id;
    case BodyPartType::shoes:
      return &shoes_id;
    case BodyPartType::glasses:
      return &glasses;
    case BodyPartType::helmet:
      return &helmet_id;
    case BodyPartType::tail:
      return &tail_id;
    case BodyPartType::smell:
      return &smell_id;
    case BodyPartType::coverup:
      return &coverup_id;
    case BodyPartType::body_hair:
      return &bodyhair_id;
    // These types have no field in the build and give null, which callers must check for.
    case BodyPartType::none:
    case BodyPartType::arm_right:
    case BodyPartType::arm_left:
    case BodyPartType::hip:
    case BodyPartType::shin_right:
    case BodyPartType::shin_left:
      break;
  }
  return nullptr;
}

void CharacterStructureBuildData_SO::CheckContent(std::vector<std::string>& problems) const {
  // The authored names of the slot fields, in `kCheckedSlots` order.
  static constexpr const char* kFieldNames[kCheckedSlotCount] = {
      "hat_id",    "hair_id",  "head_id",  "torso_id",   "lowerbody_id", "wings_id",
      "outfit",    "skirt_id", "cape_id",  "gloves_id",  "shoes_id",     "glasses",
      "helmet_id", "tail_id",  "smell_id", "coverup_id", "bodyhair_id"};
  for (int i = 0; i < kCheckedSlotCount; ++i) {
    BodyPartID id = GetBodyPartID(kCheckedSlots[i]);
    // An empty slot is valid content, so `none` is passed over before FitsSlot is asked.
    if (id != BodyPartID::none && !FitsSlot(kCheckedSlots[i], id)) {
      problems.push_back(
          fmt::format("{}: {} is not a part of the {} slot", kFieldNames[i], EnumText(id), EnumText(kCheckedSlots[i])));
    }
  }
}

BodyPartID CharacterStructureBuildData_SO::GetBodyPartID(BodyPartType type) const {
  // `none` can mean an empty slot or a type with no field; a caller that must tell them apart
  // needs SlotField.
  const BodyPartID* field = SlotField(type);
  return field ? *field : BodyPartID::none;
}

bool CharacterStructureBuildData_SO::IsCorrect(BodyPartType type, BodyPartID id,
                                               DressUpMode level_dress_up_mode) const {
  // The exemptions come first: free choice accepts any id, and a listed type accepts any id for
  // that slot, even `none`. Only then must the id equal the recorded one, and a type with no field
  // fails.
  if (level_dress_up_mode == DressUpMode::freely_choose) return true;
  const auto& allowed = anything_allowed_for_bodypart_type_list;
  if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) return true;
  const BodyPartID* field = SlotField(type);
  return field && *field == id;
}

// Compares the raw values; unlike PercentageMatch, it does not treat `custom` as `light_brown`.
bool CharacterStructureBuildData_SO::IsCorrect(StandardColor color) const { return color == skin_standardColor_id; }

std::vector<BodyPartCheckData> CharacterStructureBuildData_SO::GetBodyPartsCheckList() const {
  std::vector<BodyPartCheckData> list;
  list.reserve(kCheckedSlotCount);
  // Empty slots are listed too, so every list has the same length and order and can be compared by
  // index.
  for (BodyPartType type : kCheckedSlots) list.emplace_back(type, GetBodyPartID(type));
  return list;
}

PercentageMatchData CharacterStructureBuildData_SO::PercentageMatch(
    const CharacterStructureBuildData_SO& other_character, DressUpMode level_dress_up_mode) const {
  PercentageMatchData result;
  std::vector<BodyPartCheckData> reference = GetBodyPartsCheckList();
  std::vector<BodyPartCheckData> other = other_character.GetBodyPartsCheckList();
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const BodyPartCheckData& mine = reference[i];
    const BodyPartCheckData& theirs = other[i];
    std::string other_id = EnumText(theirs.bodyPartID);
    std::string reference_id = EnumText(mine.bodyPartID);
    // A slot empty on both sides counts neither for nor against. If only one side is empty it is
    // counted: an extra hat where the reference has none is wrong, unless the mode or the allowed
    // list exempts it.
    if (theirs.bodyPartID == BodyPartID::none && mine.bodyPartID == BodyPartID::none) {
      Log::Info("<color=yellow>{0} == {1} == NONE</color>", other_id, reference_id);
      continue;
    }
    bool correct = IsCorrect(theirs.bodyPartType, theirs.bodyPartID, level_dress_up_mode);
    result.judge_parts_list.push_back({correct, mine.body_part_name, false});
    result.total_non_default_checked_amount += 1;
    if (correct) {
      result.correct_count += 1;
      Log::Info("<color=green>{0} == {1}</color>", other_id, reference_id);
    } else {
      result.wrong_count += 1;
      Log::Info("<color=red>{0} != {1}</color>", other_id, reference_id);
    }
  }

  // An untinted skin on both sides says nothing about the player's choices;
  // her own skin ("custom", chosen in the editor) is her untinted one.
  auto own_as_untinted = [](StandardColor c) { return c == StandardColor::custom ? StandardColor::light_brown : c; };
  StandardColor a = own_as_untinted(other_character.skin_standardColor_id);
  StandardColor b = own_as_untinted(skin_standardColor_id);
  // Equal untinted skins are left out of the total. `custom` against `light_brown` ends here,
  // since both have become `light_brown`, while `custom` against another tint is counted below as
  // a mismatch.
  if (a == b && (a == StandardColor::none || a == StandardColor::light_brown)) {
    Log::Info("<color=yellow>Color:{0} == this.skin_standardColor_id == NONE</color>", EnumText(a));
    return result;
  }
  bool same = a == b;
  result.judge_parts_list.push_back({same, "Skin", false});
  result.total_non_default_checked_amount += 1;
  if (same) {
    result.correct_count += 1;
    Log::Info("<color=green>Color:{0} == {1}</color>", EnumText(a), EnumText(b));
  } else {
    result.wrong_count += 1;
    Log::Info("<color=red>Color:{0} != {1}</color>", EnumText(a), EnumText(b));
  }
  return result;
}

}  // namespace lumi
