// The character's slots: the table of slot kinds and the one setter that
// reads it (see character_slots.h), with the slots' own rules.
#include "character/character_slots.h"

#include <fmt/format.h>

#include <algorithm>

#include "character/attach_at_rest.h"
#include "character/body_scale.h"
#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

namespace {

// StandardSetPart and WingsGrowIn both take their time from here, so copied parts and wings grow
// in over the same span.
constexpr float kScaleSeconds = 0.25f;

// A null visual keeps its place as a null pointer instead of being dropped, because
// PlacePairOnBones matches visual i with bone i. With {null, right}, the second entry still goes
// to bone 1.
template <class Visual>
std::vector<Transform*> TransformsOf(const std::vector<Ref<Visual>>& visuals) {
  std::vector<Transform*> out;
  out.reserve(visuals.size());
  for (const auto& v : visuals) out.push_back(v ? &v->transform() : nullptr);
  return out;
}

// Takes the first entry with the id, so a later duplicate is not reached. Null entries are
// skipped, and null comes back when nothing matches.
template <class Kind>
BodyPartWidget* EntryOf(const std::vector<Ref<Kind>>& list, BodyPartID id) {
  for (const auto& entry : list) {
    if (entry && entry->bodyPartID == id) return entry.get();
  }
  return nullptr;
}

// Expects t within 0..1 and returns exactly 0 and 1 at the ends, where the slope is zero. At t =
// 0.25 it gives 0.0625 * 2.5 = 0.15625.
float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// ================================================================ table ==

const std::vector<SlotKind>& CharacterStructureWidget::SlotKinds() {
  using B = CharacterStructureBuildData_SO;
  using C = CharacterStructureWidget;
  using S = SlotSource;
  using A = SlotAttach;
  using H = SlotHolder;
  // Built on the first call and const afterwards. FindSlot hands out pointers into this vector and
  // SlotIndex turns a row's position into its place in `worn_`, so the rows must not move while
  // the program runs. A field that a row leaves out takes its default from SlotKind: the hat, hair
  // and skirt rows name no source or attach and are therefore catalogue parts put on at once.
  static const std::vector<SlotKind> kinds = {
      // The character's own head, shown again (a head model only asks for it).
      {.type = BodyPartType::head, .build_field = &B::head_id, .source = S::own, .own_setter = &C::SetHeadFromCatalogue},
      // Bones the torso gates shape; no part is worn.
      {.type = BodyPartType::torso, .build_field = &B::torso_id, .source = S::own, .own_setter = &C::SetTorso},
      // Legs, or a tail ready-made on the rig in their place.
      {.type = BodyPartType::lower_body,
       .build_field = &B::lowerbody_id,
       .source = S::own,
       .as_kind = &AsKind<LowerBodyWidget>,
       .own_setter = &C::SetLowerBody},
      {.type = BodyPartType::wings,
       .build_field = &B::wings_id,
       .source = S::ready_made,
       .attach = A::shown,
       .keeps_until_found = true,
       .as_kind = &AsKind<WingsWidget>,
       .ready_made = [](const C& c, BodyPartID id) { return EntryOf(c.wings, id); },
       .before_wearing = &C::WingsStartUngrown,
       .after_wearing = &C::WingsGrowIn},
      // Materials for the body and the skirts that come with it: the
      // catalogue's model is read, never copied.
      {.type = BodyPartType::outfit,
       .build_field = &B::outfit,
       .source = S::own,
       .as_kind = &AsKind<OutfitWidget>,
       .own_setter = &C::SetBodyOutfit},
      {.type = BodyPartType::skirt,
       .build_field = &B::skirt_id,
       .holder = H::skirt_holder,
       .keeps_until_found = true,
       .as_kind = &AsKind<SkirtWidget>},
      {.type = BodyPartType::hat,
       .build_field = &B::hat_id,
       .holder = H::hair_holder,
       .keeps_until_found = true,
       .as_kind = &AsKind<HatWidget>},
      {.type = BodyPartType::glasses,
       .build_field = &B::glasses,
       .attach = A::grows_in,
       .holder = H::hair_holder,
       .as_kind = &AsKind<GlassesWidget>},
      // `none` hides the cape and keeps what was recorded.
      {.type = BodyPartType::cape,
       .build_field = &B::cape_id,
       .attach = A::grows_in,
       .holder = H::fourth_spine_bone,
       .none = NoneRule::stops_unrecorded,
       .as_kind = &AsKind<CapeWidget>},
      {.type = BodyPartType::shoes,
       .build_field = &B::shoes_id,
       .attach = A::pair_on_bones,
       .put_away = PutAway::remove,
       .none = NoneRule::stops,
       .as_kind = &AsKind<ShoeWidget>,
       .pair_bones = &BodyStructureWidget::foots_scaler_bone,
       .pair_visuals = [](BodyPartWidget& p) { return TransformsOf(static_cast<ShoeWidget&>(p).shoes); },
       .visual_word = "shoe",
       .bone_word = "foot"},
      {.type = BodyPartType::helmet,
       .build_field = &B::helmet_id,
       .attach = A::grows_in,
       .holder = H::hair_holder,
       .as_kind = &AsKind<HelmetWidget>},
      {.type = BodyPartType::gloves,
       .build_field = &B::gloves_id,
       .attach = A::pair_on_bones,
       .put_away = PutAway::remove,
       .none = NoneRule::stops,
       .as_kind = &AsKind<GlovesWidet>,
       .pair_bones = &BodyStructureWidget::hands_scaler_bone,
       .pair_visuals = [](BodyPartWidget& p) { return TransformsOf(static_cast<GlovesWidet&>(p).gloves); },
       .visual_word = "glove",
       .bone_word = "hand"},
      {.type = BodyPartType::tail,
       .build_field = &B::tail_id,
       .attach = A::grows_in,
       .holder = H::first_spine_bone,
       .as_kind = &AsKind<TailWidget>},
      {.type = BodyPartType::smell,
       .build_field = &B::smell_id,
       .source = S::ready_made,
       .attach = A::shown,
       .put_away = PutAway::remove,
       .log_line = "SetSmell {}",
       .as_kind = &AsKind<SmellWidget>,
       .ready_made = [](const C& c, BodyPartID id) { return EntryOf(c.smells, id); }},
      // Worn as an outfit; it dirties hair and skirt.
      {.type = BodyPartType::coverup, .build_field = &B::coverup_id, .source = S::own, .own_setter = &C::ApplyCoverUp},
      {.type = BodyPartType::body_hair,
       .build_field = &B::bodyhair_id,
       .source = S::ready_made,
       .attach = A::shown,
       .put_away = PutAway::switch_off_and_remove,
       .log_line = "SetBodyHair {}",
       .as_kind = &AsKind<BodyHairWidget>,
       .ready_made = [](const C& c, BodyPartID id) { return EntryOf(c.bodyhairs, id); }},
      // Hair needs a head: a character whose head was taken off gets it back.
      {.type = BodyPartType::hair,
       .build_field = &B::hair_id,
       .holder = H::hair_holder,
       .keeps_until_found = true,
       .as_kind = &AsKind<HairWidget>,
       .before_wearing = &C::HairNeedsAHead},
  };
  return kinds;
}

// Null for a type with no row, such as `hip` or `arm_left`; SetPart and Worn both rely on that to
// ignore it.
const SlotKind* CharacterStructureWidget::FindSlot(BodyPartType type) {
  for (const SlotKind& kind : SlotKinds()) {
    if (kind.type == type) return &kind;
  }
  return nullptr;
}

// Subtracts addresses, so `kind` must be a reference to a row of the table itself. A copied
// SlotKind would give a meaningless index.
std::size_t CharacterStructureWidget::SlotIndex(const SlotKind& kind) {
  return std::size_t(&kind - SlotKinds().data());
}

BodyPartWidget* CharacterStructureWidget::Worn(BodyPartType type) const {
  const SlotKind* kind = FindSlot(type);
  return kind ? worn_[SlotIndex(*kind)].get() : nullptr;
}

void CharacterStructureWidget::SetWorn(const SlotKind& kind, BodyPartWidget* part) {
  worn_[SlotIndex(kind)] = part;
}

// Null means that there is nowhere to attach: the slot names no holder, the rig or head is absent,
// or the spine is too short. The rig is checked before any of its bones is read.
Transform* CharacterStructureWidget::HolderOf(SlotHolder where) const {
  BodyStructureWidget* rig = body.get();
  switch (where) {
    case SlotHolder::none:
      return nullptr;
    case SlotHolder::hair_holder: {
      HeadWidget* head = OwnHead();
      return head ? head->hair_holder.get() : nullptr;
    }
    case SlotHolder::skirt_holder:
      return rig ? rig->skirt_holder.get() : nullptr;
    case SlotHolder::first_spine_bone:
      return (rig && !rig->spine_bones.empty()) ? rig->spine_bones[0].get() : nullptr;
    // The fourth bone is index 3, so a spine of three bones gives null here rather than a read
    // past the end.
    case SlotHolder::fourth_spine_bone:
      return (rig && rig->spine_bones.size() >= 4) ? rig->spine_bones[3].get() : nullptr;
  }
  return nullptr;
}

// The two tests split three cases: `switch_off` passes only the first, `remove` only the second,
// and `switch_off_and_remove` both, with the object switched off before RemoveBodyPart runs. The
// entry in `worn_` is left as it is; a caller that wants the slot empty must call SetWorn itself.
void CharacterStructureWidget::PutAwayWorn(const SlotKind& kind) {
  BodyPartWidget* old = worn_[SlotIndex(kind)].get();
  if (!old) return;
  if (kind.put_away != PutAway::remove) old->gameObject().SetActive(false);
  if (kind.put_away != PutAway::switch_off) old->RemoveBodyPart();
}

// ===================================================== the one setter ==

void CharacterStructureWidget::SetPart(BodyPartType type, BodyPartID id) {
  const SlotKind* kind = FindSlot(type);
  if (!kind) return;  // a slot with no setter: ignored
  // The format string comes from the table at run time, so it needs fmt::runtime to get past fmt's
  // compile-time check.
  if (!kind->log_line.empty()) Log::Write(fmt::format(fmt::runtime(kind->log_line), EnumText(id)));
  switch (kind->source) {
    case SlotSource::own:
      (this->*kind->own_setter)(id);
      return;
    case SlotSource::ready_made:
      SetReadyMadePart(*kind, id);
      return;
    case SlotSource::catalogue:
      // Only at-once catalogue parts go back through SetBodyPart, which forwards the other kinds
      // of attach to SetPart. Splitting on `attach` in both places keeps the two from calling each
      // other forever.
      if (kind->attach == SlotAttach::at_once) {
        SetBodyPart(type, id);
      } else {
        SetGrownPart(*kind, id);
      }
      return;
  }
}

void CharacterStructureWidget::SetBodyPart(BodyPartType type, BodyPartID id) {
  const SlotKind* kind = FindSlot(type);
  // Parts that grow in or are ready-made go on by their own slot's rules
  // rather than as a loose copy.
  if (kind && type != BodyPartType::head && kind->attach != SlotAttach::at_once) {
    SetPart(type, id);
    return;
  }
  Log::Info("SetBodyPart {}:{}", EnumText(type), EnumText(id));
  // The lookup comes before anything is put away. If it fails, the part worn now and its record in
  // the build both stay, which is how at-once slots keep their part until a new one is found.
  BodyPartWidget* model = FindModel(type, id);
  if (!model) {
    Log::Write("NO PART FOUND!!!!!");
    return;
  }
  // The head is the character's own: the model is only what asks for it,
  // so no copy of it is made (one would stand loose in the scene).
  if (type == BodyPartType::head) {
    SetBodyPart(model);
    return;
  }
  // The copy starts under the character's own transform; the overload below moves it to the slot's
  // holder, and accepts null if no copy was made.
  SetBodyPart(CopyOf(*model, &transform()));
}

void CharacterStructureWidget::SetBodyPart(BodyPartWidget* body_part) {
  if (!body_part) return;
  if (body_part->bodyPartType == BodyPartType::head) {
    ReshowHead();
    return;
  }
  // Beyond this check only skirts, hats and hair remain. Parts from other sources, or with another
  // way of attaching, are ignored without changing the slot.
  const SlotKind* kind = FindSlot(body_part->bodyPartType);
  if (!kind || kind->source != SlotSource::catalogue || kind->attach != SlotAttach::at_once) return;
  PutAwayWorn(*kind);
  // Must run before HolderOf below. For hair this step may bring the head back, and the hair
  // holder is looked up through that head.
  if (kind->before_wearing) (this->*kind->before_wearing)(*body_part);
  SetWorn(*kind, kind->as_kind(body_part));
  AttachAtRest(body_part->transform(), HolderOf(kind->holder));
  body_part->SetUp(this);
  body_part->gameObject().SetActive(true);
  // The id is read from the part itself, since this overload is given no id, and is recorded last,
  // once the part is on.
  working_.get()->*kind->build_field = body_part->bodyPartID;
}

// Gives SetBodyPart the one-argument form that the table's `own_setter` needs. The id still has to
// be found in the catalogue before the head is shown again.
void CharacterStructureWidget::SetHeadFromCatalogue(BodyPartID id) { SetBodyPart(BodyPartType::head, id); }

void CharacterStructureWidget::SetGrownPart(const SlotKind& kind, BodyPartID id) {
  // The order decides what `none` leaves behind. A cape returns before the record is written, so
  // the build keeps the earlier id. Shoes and gloves write `none` but return before SetWorn.
  // Glasses, helmets and tails go on to the lookup, and if it finds nothing SetWorn empties the
  // slot.
  PutAwayWorn(kind);
  if (id == BodyPartID::none && kind.none == NoneRule::stops_unrecorded) return;
  working_.get()->*kind.build_field = id;
  if (id == BodyPartID::none && kind.none == NoneRule::stops) return;
  // A failed lookup passes null through `as_kind`, where dynamic_cast leaves it null. For pairs
  // HolderOf also gives null, as their rows name no holder; PlacePairOnBones finds the bones
  // instead.
  BodyPartWidget* part = kind.as_kind(StandardSetPart(kind.type, id, HolderOf(kind.holder)));
  SetWorn(kind, part);
  if (!part) return;
  if (kind.attach == SlotAttach::pair_on_bones) PlacePairOnBones(kind, *part);
  part->SetUp(this);
}

void CharacterStructureWidget::PlacePairOnBones(const SlotKind& kind, BodyPartWidget& part) {
  BodyStructureWidget* rig = body.get();
  const std::vector<Transform*> visuals = kind.pair_visuals(part);
  for (std::size_t i = 0; i < visuals.size(); ++i) {
    Transform* visual = visuals[i];
    if (!visual) continue;
    // Without a rig, or with fewer bones than visuals, `bone` ends up null and that visual alone
    // is switched off; the loop carries on with the rest.
    const auto* bones = rig ? &(rig->*kind.pair_bones) : nullptr;
    Transform* bone = (bones && i < bones->size()) ? (*bones)[i].get() : nullptr;
    if (!bone) {
      // The key joins both words, the character's instance id and the index, as in
      // "glove-hand:12:0", so each side of each character is reported separately.
      Log::Once(fmt::format("{}-{}:{}:{}", kind.visual_word, kind.bone_word, InstanceId(), i),
                fmt::format("{}: {} {} of {} has no {} bone to go on; it is left off", gameObject().Path(),
                            kind.visual_word, i, EnumText(part.bodyPartID), kind.bone_word));
      visual->gameObject().SetActive(false);
      continue;
    }
    AttachAtRest(*visual, bone);
    visual->gameObject().SetActive(true);
  }
}

BodyPartWidget* CharacterStructureWidget::StandardSetPart(BodyPartType type, BodyPartID id,
                                                          Transform* holder_transform) {
  BodyPartWidget* model = FindModel(type, id);
  if (!model) {
    Log::Info("{} - {} NO PART FOUND!!!!!", EnumText(type), EnumText(id));
    return nullptr;
  }
  BodyPartWidget* part = CopyOf(*model, holder_transform);
  if (!part) return nullptr;
  Transform& t = part->transform();
  // Starts at the floored zero scale with no offset or turn; glm's quaternion takes w first, so
  // (1, 0, 0, 0) is the identity.
  t.SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), FlooredScale(glm::vec3(0.0f)));
  // Has to come before ScaleTo, which gives a switched-off thing its final size at once instead of
  // easing it.
  part->gameObject().SetActive(true);
  proportions_.ScaleTo(t, glm::vec3(1.0f), kScaleSeconds);
  return part;
}

void CharacterStructureWidget::SetReadyMadePart(const SlotKind& kind, BodyPartID id) {
  // Smells and body hair give up the old part and record the id before the lookup. Wings skip this
  // step, so an unknown id or `none` leaves them on and their record unchanged.
  if (!kind.keeps_until_found) {
    PutAwayWorn(kind);
    working_.get()->*kind.build_field = id;
  }
  BodyPartWidget* part = id == BodyPartID::none ? nullptr : kind.ready_made(*this, id);
  if (!part) return;
  // Choosing the wings already worn makes the old and new part the same object. Putting away must
  // therefore come before ShowBodyPart, or the chosen wings would end up switched off.
  if (kind.keeps_until_found) PutAwayWorn(kind);
  if (kind.before_wearing) (this->*kind.before_wearing)(*part);
  SetWorn(kind, part);
  part->SetUp(this);
  part->ShowBodyPart();
  if (kind.after_wearing) (this->*kind.after_wearing)(*part);
  if (kind.keeps_until_found) working_.get()->*kind.build_field = id;
}

void CharacterStructureWidget::SetHair(BodyPartID id) {
  // SetBodyPart puts the old hair away only after finding a model, so taking hair off needs its
  // own path: put away, empty the slot, record `none`.
  if (id != BodyPartID::none) {
    SetBodyPart(BodyPartType::hair, id);
    return;
  }
  const SlotKind& hair = *FindSlot(BodyPartType::hair);
  PutAwayWorn(hair);
  SetWorn(hair, nullptr);
  working_->hair_id = BodyPartID::none;
}

void CharacterStructureWidget::BodyPartSelect(BodyPartType bodyPartType, BodyPartID bodyPartID) {
  SetPart(bodyPartType, bodyPartID);
}

// ======================================================= slots' own rules ==

void CharacterStructureWidget::HairNeedsAHead(BodyPartWidget&) {
  HeadWidget* head = OwnHead();
  // A head counts as missing if it is switched off itself or if a parent is. An existing head is
  // only shown again; with none at all, the request goes through the catalogue as `normal_head`.
  if (!head || !head->gameObject().active_in_hierarchy() || !head->gameObject().active_self()) {
    if (head) {
      ReshowHead();
    } else {
      SetBodyPart(BodyPartType::head, BodyPartID::normal_head);
    }
  }
  // New hair keeps the head at the size the head gates gave it.
  BodyStructureWidget* rig = body.get();
  if (rig && rig->head_scaler_bone) {
    SetFlooredLocalScale(*rig->head_scaler_bone, glm::vec3(proportions_.head_multiplier));
  }
}

// Wings hold a fixed scale every frame, so they grow in through their own
// share of it rather than through the transform.
void CharacterStructureWidget::WingsStartUngrown(BodyPartWidget& part) { static_cast<WingsWidget&>(part).grow = 0.0f; }

void CharacterStructureWidget::WingsGrowIn(BodyPartWidget& part) {
  // The cast is unchecked and relies on the wings row, whose parts come from the character's
  // `wings` list. Follow runs while `grow` is still 0 from WingsStartUngrown, before the routine
  // starts raising it.
  auto& wings_part = static_cast<WingsWidget&>(part);
  wings_part.Follow();
  StartRoutine(GrowWingsRoutine(&wings_part, kScaleSeconds));
}

Routine CharacterStructureWidget::GrowWingsRoutine(Ref<WingsWidget> grown, float duration) {
  const double start = world().time().GameClock();
  for (;;) {
    // The reference is read again on every pass because the wings may be destroyed between frames;
    // the routine then simply ends.
    WingsWidget* w = grown.get();
    if (!w) co_return;
    // Subtracts in double and narrows only the short elapsed time. `duration` must be above zero.
    // With 0.25 s, 0.125 s after the start gives t = 0.5 and `grow` = 0.5; a late frame is clamped
    // to 1, so the last write is exactly 1 before the routine ends.
    float t = std::clamp(float((world().time().GameClock() - start) / duration), 0.0f, 1.0f);
    w->grow = Smoothstep(t);
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

}  // namespace lumi
