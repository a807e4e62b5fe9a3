// The character structure on the shipped Lumi: dressing from a build and
// reading the same build back, each slot's own rules, cover-ups and their
// washing off, the rival's limits, mounts, death mode and flashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "character/body_scale.h"
#include "character/lumi_fixture.h"
#include "platform/log.h"
#include "platform/render/primitive_renderer.h"

namespace lumi {
namespace {

using test::LumiFixture;

// Every slot a dressing applies, and the skin.
void ExpectSameBuild(const CharacterStructureBuildData_SO& want, const CharacterStructureBuildData_SO& got,
                     const std::string& name) {
  for (BodyPartType type : CharacterStructureBuildData_SO::kCheckedSlots) {
    // Dressing leaves cover-ups and body hair to gates and pick-ups.
    if (type == BodyPartType::coverup || type == BodyPartType::body_hair) continue;
    // A non-fatal check, so one run reports every slot that differs and not just the first.
    EXPECT_EQ(got.GetBodyPartID(type), want.GetBodyPartID(type)) << name << ": slot " << EnumText(type);
  }
  EXPECT_EQ(got.skin_standardColor_id, want.skin_standardColor_id) << name << ": skin";
}

TEST(CharacterDressing, ABuildDressedIsTheWorkingBuildReadBack) {
  for (const char* name : {"lumi_default", "bare_lumi", "ice_princess_required", "santa_helper_required",
                           "cat_girl_required", "golden_required", "angel_required", "strong_start"}) {
    // Every build goes on a new character; otherwise a part left over from the build before could
    // pass for one that this build failed to put on.
    LumiFixture f;
    f.Dress(name);
    ExpectSameBuild(*f.Build(name), f.working(), name);
  }
  // A level that switches the mount on seats her on it, and says so.
  LumiFixture f;
  // The flag is set on a copy so that the loaded build asset keeps its own value for whoever else
  // uses it. The copy is handed to SetUp directly, since Dress looks builds up by name.
  auto build = CloneAsset(*f.Build("egg_carrier_start"));
  build->ACTIVATE_MOUNT = true;
  f.lumi->SetUp(build, f.catalogue);
  f.Frames(1);
  ExpectSameBuild(*build, f.working(), "egg_carrier_start");
  EXPECT_EQ(f.working().mount, MountID::alpaca);
  ASSERT_NE(f.lumi->active_mount(), nullptr);
  // Her body may sit any number of levels below the rider point; only the fact that it moves with
  // the mount matters.
  EXPECT_TRUE(f.lumi->body->transform().IsChildOf(*f.lumi->active_mount()->rider_point));
}

TEST(CharacterDressing, PartsLandOnTheirBonesAndTheComponentWakesDressed) {
  LumiFixture f;
  EXPECT_FALSE(f.lumi->enabled()) << "nothing runs before she is dressed";
  f.Dress("santa_helper_required");
  EXPECT_TRUE(f.lumi->enabled());
  HeadWidget* head = f.lumi->active_head_widget();
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(f.lumi->active_hair_widget()->transform().IsChildOf(*head->hair_holder));
  EXPECT_TRUE(f.lumi->active_hat_widget()->transform().IsChildOf(*head->hair_holder));
  EXPECT_TRUE(f.lumi->active_skirt_widget()->transform().IsChildOf(*f.body().skirt_holder));
  GlovesWidet* gloves = f.lumi->active_gloves_widget();
  ASSERT_EQ(gloves->gloves.size(), 2u);
  // The two visuals of a pair hang directly on separate bones, and the index decides the side, so
  // the exact parent is compared here rather than mere descent.
  EXPECT_EQ(gloves->gloves[0]->transform().parent(), f.body().hands_scaler_bone[0].get()) << "left glove, left hand";
  EXPECT_EQ(gloves->gloves[1]->transform().parent(), f.body().hands_scaler_bone[1].get());
  ShoeWidget* shoes = f.lumi->active_shoes_widget();
  EXPECT_EQ(shoes->shoes[0]->transform().parent(), f.body().foots_scaler_bone[0].get());
  EXPECT_FALSE(shoes->follows_bones()) << "shoes without bone chains sit on the foot bones";
  // The outfit's skirt came with it: the santa skirt is both its extra part and the active skirt.
  ASSERT_EQ(f.lumi->instantiated_extra_parts().size(), 1u);
  EXPECT_EQ(f.lumi->instantiated_extra_parts()[0]->bodyPartID, BodyPartID::santa_skirt);
  // The outfit's materials are the body's own copies.
  Material* outfit = f.body().normal_set()[0][0].get();
  // Different object, same colour: what is later written to the body's material must not reach the
  // material belonging to the outfit widget.
  EXPECT_NE(outfit, f.lumi->active_outfit_widget()->body_outfit_material.get());
  EXPECT_EQ(outfit->color(), f.lumi->active_outfit_widget()->body_outfit_material->color());
}

TEST(CharacterDressing, StandardPartsGrowInFromNothingOverAQuarterSecond) {
  LumiFixture f;
  f.Dress("bare_lumi");
  f.lumi->SetHelmet(BodyPartID::cat_helmet);
  Transform& helmet = f.lumi->active_helmet_widget()->transform();
  EXPECT_FLOAT_EQ(helmet.local_scale().x, kSmallestScale) << "starts at the smallest scale, never zero";
  f.Step(0.125);
  // Halfway in time is halfway in size on the eased curve. Starting from 0.0001 the exact midpoint
  // is 0.50005, which is still within the tolerance.
  EXPECT_NEAR(helmet.local_scale().x, 0.5f, 1e-4f);
  f.Step(0.125);
  EXPECT_FLOAT_EQ(helmet.local_scale().x, 1.0f);
}

// ------------------------------------------------------------- slots --

// Where a slot's part is worn.
enum class Worn { hair_holder, skirt_holder, first_spine_bone, fourth_spine_bone, hands, feet, ready_made };
// What a slot does with `none`, and with an id the catalogue lacks.
enum class After {
  unchanged,           // the part on before is still on, its id still recorded
  emptied,             // nothing is worn; `none` (or the missing id) is recorded
  hidden_kept,         // the part is put away but stays the slot's, its id still recorded
  taken_off_recorded,  // the part is taken off but stays the slot's; the new id is recorded
};

// One row drives three trials of a slot: wearing `part`, then asking for `none`, then asking for
// `missing`. The last two each start again with `part` on, so neither outcome depends on the
// other.
struct SlotCase {
  BodyPartType type;
  BodyPartID part;     // one the catalogue (or the character) has
  BodyPartID missing;  // one it lacks (none: not tried)
  Worn worn;
  bool grows_in;
  After after_none;
  const char* none_log;  // a line `none` logs ("" for nothing asked)
  // Read only when `missing` is not none; in the other rows the value has no effect.
  After after_missing;
};

// The slots differ on purpose, so a change to one must not be carried over to all. Asked for
// `none`, a hat stays on, a helmet is dropped, a cape is hidden with its id still recorded, and
// gloves come off with `none` recorded. A cape asked for an unknown id, however, is emptied.
const SlotCase kSlotCases[] = {
    {BodyPartType::hat, BodyPartID::santa_hat, BodyPartID::elf_hat, Worn::hair_holder, false, After::unchanged,
     "NO PART FOUND!!!!!", After::unchanged},
    {BodyPartType::hair, BodyPartID::elsa_hair, BodyPartID::medusa_hair, Worn::hair_holder, false, After::unchanged,
     "SetBodyPart hair:none", After::unchanged},
    {BodyPartType::skirt, BodyPartID::santa_skirt, BodyPartID::wilma_skirt, Worn::skirt_holder, false,
     After::unchanged, "NO PART FOUND!!!!!", After::unchanged},
    {BodyPartType::helmet, BodyPartID::cat_helmet, BodyPartID::monkey_helmet, Worn::hair_holder, true, After::emptied,
     "helmet - none NO PART FOUND!!!!!", After::emptied},
    {BodyPartType::glasses, BodyPartID::mommy_long_legs_glasses, BodyPartID::none, Worn::hair_holder, true,
     After::emptied, "glasses - none NO PART FOUND!!!!!", After::emptied},
    {BodyPartType::tail, BodyPartID::cat_tail, BodyPartID::monkey_tail, Worn::first_spine_bone, true, After::emptied,
     "tail - none NO PART FOUND!!!!!", After::emptied},
    {BodyPartType::cape, BodyPartID::red_cape, BodyPartID::batgirl_cape, Worn::fourth_spine_bone, true,
     After::hidden_kept, "", After::emptied},
    {BodyPartType::gloves, BodyPartID::cat_gloves, BodyPartID::monkey_gloves, Worn::hands, true,
     After::taken_off_recorded, "", After::emptied},
    {BodyPartType::shoes, BodyPartID::peach_shoe, BodyPartID::jessie_shoe, Worn::feet, true, After::taken_off_recorded,
     "", After::emptied},
    {BodyPartType::smell, BodyPartID::bad_smell, BodyPartID::none, Worn::ready_made, false, After::taken_off_recorded,
     "SetSmell none", After::unchanged},
    {BodyPartType::body_hair, BodyPartID::full_bodyhair, BodyPartID::none, Worn::ready_made, false,
     After::taken_off_recorded, "SetBodyHair none", After::unchanged},
    {BodyPartType::wings, BodyPartID::angel_wings, BodyPartID::none, Worn::ready_made, false, After::unchanged, "",
     After::unchanged},
};

// Whether a worn part shows: its object, a pair's visuals, a smell's puffs.
bool Shows(const BodyPartWidget& part) {
  // The glove visuals hang on the hand bones, away from the widget itself, so whether the widget's
  // own object is on says nothing about what can be seen.
  if (const auto* gloves = dynamic_cast<const GlovesWidet*>(&part)) {
    // One visible glove counts as showing. An expectation that the pair does not show therefore
    // needs both to be off; empty entries are passed over.
    return std::any_of(gloves->gloves.begin(), gloves->gloves.end(),
                       [](const auto& g) { return g && g->gameObject().active_in_hierarchy(); });
  }
  if (const auto* shoes = dynamic_cast<const ShoeWidget*>(&part)) {
    return std::any_of(shoes->shoes.begin(), shoes->shoes.end(),
                       [](const auto& s) { return s && s->gameObject().active_in_hierarchy(); });
  }
  if (const auto* smell = dynamic_cast<const SmellWidget*>(&part)) {
    // A smell can be stopped while its object stays on, so both the object and the particles are
    // asked.
    return smell->gameObject().active_in_hierarchy() && smell->my_particleSystem->IsPlaying();
  }
  return part.gameObject().active_in_hierarchy();
}

void ExpectWornWhere(LumiFixture& f, const SlotCase& c, const BodyPartWidget& part) {
  BodyStructureWidget& rig = f.body();
  // The sizes are settled before the bones are indexed by the visuals' positions. A failed
  // assertion here leaves only this lambda, not the test that called it.
  auto visuals_on = [&](const std::vector<Transform*>& visuals, const std::vector<Ref<Transform>>& bones) {
    ASSERT_EQ(visuals.size(), 2u);
    for (std::size_t i = 0; i < visuals.size(); ++i) EXPECT_EQ(visuals[i]->parent(), bones[i].get()) << i;
  };
  switch (c.worn) {
    case Worn::hair_holder:
      EXPECT_TRUE(part.transform().IsChildOf(*f.lumi->active_head_widget()->hair_holder));
      break;
    case Worn::skirt_holder:
      EXPECT_TRUE(part.transform().IsChildOf(*rig.skirt_holder));
      break;
    case Worn::first_spine_bone:
      EXPECT_EQ(part.transform().parent(), rig.spine_bones[0].get());
      break;
    case Worn::fourth_spine_bone:
      EXPECT_EQ(part.transform().parent(), rig.spine_bones[3].get());
      break;
    // The cast is unchecked, so this place may be used only in a row whose slot holds gloves; the
    // same goes for feet and shoes below.
    case Worn::hands: {
      std::vector<Transform*> gloves;
      for (const auto& g : static_cast<const GlovesWidet&>(part).gloves) gloves.push_back(&g->transform());
      visuals_on(gloves, rig.hands_scaler_bone);
      break;
    }
    case Worn::feet: {
      std::vector<Transform*> shoes;
      for (const auto& s : static_cast<const ShoeWidget&>(part).shoes) shoes.push_back(&s->transform());
      visuals_on(shoes, rig.foots_scaler_bone);
      break;
    }
    case Worn::ready_made:
      EXPECT_TRUE(part.transform().IsChildOf(f.lumi->transform())) << "her own, never a copy";
      break;
  }
}

// `asked` is the id requested last, either `none` or the missing one, and `before` is the part
// worn until then. That part is read even after the slot has let go of it, so emptying a slot must
// switch its part off rather than destroy it on the spot.
void ExpectAfter(LumiFixture& f, const SlotCase& c, After after, BodyPartID asked, BodyPartWidget* before) {
  BodyPartWidget* now = f.lumi->Worn(c.type);
  const BodyPartID recorded = f.working().GetBodyPartID(c.type);
  switch (after) {
    case After::unchanged:
      EXPECT_EQ(now, before);
      // The pointer is tested first because Shows dereferences its argument; an emptied slot then
      // fails the check instead of crashing.
      EXPECT_TRUE(now && Shows(*now));
      EXPECT_EQ(recorded, c.part);
      break;
    case After::emptied:
      EXPECT_EQ(now, nullptr);
      EXPECT_FALSE(Shows(*before)) << "the part before is put away";
      EXPECT_EQ(recorded, asked);
      break;
    case After::hidden_kept:
      EXPECT_EQ(now, before);
      EXPECT_FALSE(before->gameObject().active_self());
      // The request was for `none`, yet the record still names the part: reading the build back
      // gives a cape that is not visible.
      EXPECT_EQ(recorded, c.part);
      break;
    case After::taken_off_recorded:
      EXPECT_EQ(now, before);
      EXPECT_FALSE(Shows(*before));
      EXPECT_EQ(recorded, asked);
      break;
  }
}

TEST(CharacterSlots, EachSlotWearsReplacesAndEmptiesByItsOwnRules) {
  for (const SlotCase& c : kSlotCases) {
    SCOPED_TRACE(EnumText(c.type));
    // Worn: where it goes, whether it grows in, what is recorded.
    {
      LumiFixture f;
      f.Dress("bare_lumi");
      f.lumi->SetPart(c.type, c.part);
      BodyPartWidget* part = f.lumi->Worn(c.type);
      // A fatal check, as the part is dereferenced from here on. It ends the whole test, so the
      // rows after a failing one are not tried.
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->bodyPartID, c.part);
      EXPECT_EQ(f.working().GetBodyPartID(c.type), c.part);
      ExpectWornWhere(f, c, *part);
      if (c.grows_in) {
        // Read before any frame has run; a frame later the growth would already have moved the
        // scale off its starting value.
        EXPECT_FLOAT_EQ(part->transform().local_scale().x, kSmallestScale) << "it grows in from nothing";
      }
      f.Frames(20);
      EXPECT_TRUE(Shows(*part));
      if (c.grows_in) {
        EXPECT_FLOAT_EQ(part->transform().local_scale().x, 1.0f);
      }
    }
    // Then `none`.
    {
      LumiFixture f;
      f.Dress("bare_lumi");
      f.lumi->SetPart(c.type, c.part);
      // Taken while the part is on, since for some slots Worn returns nothing once `none` has been
      // asked.
      BodyPartWidget* before = f.lumi->Worn(c.type);
      LogCapture log;
      f.lumi->SetPart(c.type, BodyPartID::none);
      if (*c.none_log) {
        EXPECT_TRUE(log.Contains(c.none_log)) << c.none_log;
      }
      ExpectAfter(f, c, c.after_none, BodyPartID::none, before);
    }
    // Then a part the catalogue lacks.
    if (c.missing != BodyPartID::none) {
      LumiFixture f;
      f.Dress("bare_lumi");
      f.lumi->SetPart(c.type, c.part);
      BodyPartWidget* before = f.lumi->Worn(c.type);
      // Opened after the first part is on, so the message found below comes from the request for
      // the missing part.
      LogCapture log;
      f.lumi->SetPart(c.type, c.missing);
      EXPECT_TRUE(log.Contains("NO PART FOUND!!!!!"));
      ExpectAfter(f, c, c.after_missing, c.missing, before);
    }
  }
}

TEST(CharacterSlots, SlotsWithSettersOfTheirOwn) {
  LumiFixture f;
  f.Dress("golden_required");
  // Hair taken off by name leaves her bald and records it.
  HairWidget* hair = f.lumi->active_hair_widget();
  // The slot's own setter behaves differently from SetPart with the same arguments: there `none`
  // leaves the hair on, here it empties the slot.
  f.lumi->SetHair(BodyPartID::none);
  EXPECT_EQ(f.lumi->active_hair_widget(), nullptr);
  EXPECT_FALSE(hair->gameObject().active_self());
  EXPECT_EQ(f.working().hair_id, BodyPartID::none);
  // A torso id that is neither torso does nothing at all.
  f.lumi->SetTorso(BodyPartID::bun_hair);
  // The record is still the torso she was dressed with, so the unsuitable id was neither worn nor
  // written down.
  EXPECT_EQ(f.working().torso_id, BodyPartID::normal_female_torso);
  // A slot that has no setter is ignored.
  f.lumi->SetPart(BodyPartType::arm_left, BodyPartID::bun_hair);
  EXPECT_EQ(f.lumi->Worn(BodyPartType::arm_left), nullptr);
  // Parts asked for by SetBodyPart go on by their own slot's rules, not as
  // a loose copy.
  f.lumi->SetBodyPart(BodyPartType::helmet, BodyPartID::cat_helmet);
  ASSERT_NE(f.lumi->active_helmet_widget(), nullptr);
  EXPECT_TRUE(f.lumi->active_helmet_widget()->transform().IsChildOf(*f.lumi->active_head_widget()->hair_holder));
  // Every checked slot of a build has a description.
  for (BodyPartType type : CharacterStructureBuildData_SO::kCheckedSlots) {
    EXPECT_NE(CharacterStructureWidget::FindSlot(type), nullptr) << EnumText(type);
  }
}

TEST(CharacterSlots, HairOnAHeadlessCharacterBringsTheHeadBack) {
  LumiFixture f;
  auto headless = CloneAsset(*f.Build("bare_lumi"));
  headless->head_id = BodyPartID::none;
  f.lumi->SetUp(headless, f.catalogue);
  f.Frames(1);
  HeadWidget* head = f.lumi->active_head_widget();
  // The head widget stays the active one even when the build has no head; it is only switched off.
  // Code that needs a visible head has to look at the object's state, not at the pointer.
  EXPECT_FALSE(head->gameObject().active_self());
  EXPECT_TRUE(IsCollapsedScale(f.body().head_scaler_bone->local_scale().x));
  EXPECT_FLOAT_EQ(f.body().neck_bone->local_scale().x, 0.001f) << "the body's own head is folded away";
  f.lumi->SetHair(BodyPartID::elsa_hair);
  EXPECT_TRUE(head->gameObject().active_in_hierarchy());
  EXPECT_EQ(f.working().head_id, BodyPartID::normal_head);
  EXPECT_EQ(f.working().hair_id, BodyPartID::elsa_hair);
  // No time passes between setting the hair and this check, so the head returns at full size at
  // once instead of growing in.
  EXPECT_FLOAT_EQ(f.body().head_scaler_bone->local_scale().x, 1.0f);
}

TEST(CharacterCoverUps, MudCoversHairAndSkirtAndWashesOffToTheCleanLook) {
  LumiFixture f;
  f.Dress("lumi_default");
  std::shared_ptr<Material> mud = f.lumi->mud_material.shared();
  f.lumi->ApplyCoverUp(BodyPartID::mud_coverup);
  EXPECT_EQ(f.working().coverup_id, BodyPartID::mud_coverup);
  EXPECT_EQ(f.working().outfit, BodyPartID::mud_coverup) << "a cover-up is worn as an outfit";
  // Compared by address: hair and skirt wear the mud material itself, not a copy, which is also
  // how its removal is recognised further down.
  for (const auto& r : f.lumi->active_hair_widget()->hair_renderers) EXPECT_EQ(r->shared_material(0), mud.get());
  for (const auto& r : f.lumi->active_skirt_widget()->renderers) EXPECT_EQ(r->shared_material(0), mud.get());
  EXPECT_EQ(f.lumi->clean_outfit(), BodyPartID::bella_normal_outfit);

  // A second cover-up keeps the first clean look.
  f.lumi->ApplyCoverUp(BodyPartID::goo_coverup);
  // A cover-up is recorded as the outfit, so noting the look again at this point would store mud
  // as the clean outfit, and washing would bring the mud back.
  EXPECT_EQ(f.lumi->clean_outfit(), BodyPartID::bella_normal_outfit);
  EXPECT_EQ(f.lumi->clean_skirt(), BodyPartID::mini_skirt);
  EXPECT_EQ(f.lumi->clean_hair(), BodyPartID::bun_hair);

  // A new outfit under the mud becomes the clean outfit and washes it off.
  f.lumi->SetBodyOutfit(BodyPartID::santa_outfit);
  EXPECT_EQ(f.working().coverup_id, BodyPartID::none);
  EXPECT_EQ(f.working().outfit, BodyPartID::santa_outfit);
  // Only the outfit was replaced. Hair and skirt have to return to what was noted before the first
  // cover-up, and the note is then dropped so that the next cover-up takes a new one.
  EXPECT_EQ(f.working().hair_id, BodyPartID::bun_hair);
  EXPECT_EQ(f.working().skirt_id, BodyPartID::mini_skirt);
  EXPECT_FALSE(f.lumi->has_clean_look_recorded());
  for (const auto& r : f.lumi->active_hair_widget()->hair_renderers) EXPECT_NE(r->shared_material(0), mud.get());
  for (const auto& r : f.lumi->active_skirt_widget()->renderers) EXPECT_NE(r->shared_material(0), mud.get());
}

TEST(CharacterCoverUps, WaterWashesSmellAndCoverUpAndAShaverTakesTheBodyHair) {
  LumiFixture f;
  f.Dress("lumi_default");
  f.Gate(GateType::WATER, GateProcess::none, 0);  // nothing to wash: nothing changes
  EXPECT_EQ(f.working().outfit, BodyPartID::bella_normal_outfit);
  f.lumi->SetSmell(BodyPartID::bad_smell);
  f.lumi->ApplyCoverUp(BodyPartID::mud_coverup);
  f.lumi->SetBodyHair(BodyPartID::full_bodyhair);
  EXPECT_TRUE(f.lumi->active_smell_widget()->my_particleSystem->IsPlaying());
  EXPECT_TRUE(f.lumi->active_bodyhair_widget()->gameObject().active_self());
  // The same gate as before, now with something to wash. It clears smell and cover-up in one go
  // and restores the outfit from the clean look.
  f.Gate(GateType::WATER, GateProcess::none, 0);
  EXPECT_EQ(f.working().smell_id, BodyPartID::none);
  // The smell widget is still the active one after washing, with only its particles stopped, so it
  // can be asked without a null check.
  EXPECT_FALSE(f.lumi->active_smell_widget()->my_particleSystem->IsPlaying()) << "the stink stops";
  EXPECT_EQ(f.working().coverup_id, BodyPartID::none);
  EXPECT_EQ(f.working().outfit, BodyPartID::bella_normal_outfit);
  EXPECT_EQ(f.working().bodyhair_id, BodyPartID::full_bodyhair) << "water leaves body hair";
  f.Gate(GateType::SHAVER, GateProcess::none, 0);
  EXPECT_EQ(f.working().bodyhair_id, BodyPartID::none);
  EXPECT_FALSE(f.lumi->active_bodyhair_widget()->gameObject().active_self());
}

TEST(CharacterBot, TheRivalKeepsHerTorsoSkinAndProportions) {
  LumiFixture f("lumi_bot");
  EXPECT_TRUE(f.lumi->IS_BOT);
  EXPECT_EQ(f.lumi->main_collider->gameObject().tag(), "Bot");
  f.Dress("strong_start");
  EXPECT_EQ(f.working().torso_id, BodyPartID::normal_female_torso) << "the bot always gets the normal torso";
  // The build's colour was turned down while dressing, so nothing was ever recorded. The working
  // build of a rival can therefore differ from the build she was dressed with.
  EXPECT_EQ(f.working().skin_standardColor_id, StandardColor::none) << "her skin colour was ignored";
  EXPECT_FLOAT_EQ(f.lumi->proportions().head_multiplier, 1.0f) << "the build's head change was ignored";
  LogCapture log;
  f.lumi->SetSkinColor(StandardColor::red);
  EXPECT_TRUE(log.Contains("SetSkinColor IGNORED BY BOT red"));
  f.Gate(GateType::legs, GateProcess::add, 1);
  EXPECT_TRUE(log.Contains("ApplyBodyModification IGNORED BY BOT legs add 1"));
  EXPECT_FLOAT_EQ(f.lumi->proportions().legs_multiplier, 1.0f);
  f.Gate(GateType::torso_select, GateProcess::add, 1);
  // The same gate gives the player's Lumi the strong torso; here it must leave the record alone.
  EXPECT_EQ(f.working().torso_id, BodyPartID::normal_female_torso);
  // What the rival refuses is a tint, not every colour: red was ignored above, while light brown
  // is accepted and recorded.
  f.lumi->SetSkinColor(StandardColor::light_brown);
  EXPECT_EQ(f.working().skin_standardColor_id, StandardColor::light_brown) << "untinted skin is fine for her";
}

TEST(CharacterSkin, NamedColoursTintTheSkinAndFaceButNotTheOutfit) {
  LumiFixture f;
  f.Dress("lumi_default");
  const int skin_id = Material::PropertyId("_SkinColor");
  Color tone = f.lumi->standardColorData_SO->GetColor(StandardColor::skin_color_3);
  f.lumi->SetSkinColor(StandardColor::skin_color_3);
  // Slot 0 of a material set is the outfit and slot 1 the skin. The reference is kept across both
  // colour changes, so the set has to be updated in place.
  const auto& body = f.body().normal_set()[0];
  EXPECT_EQ(body[1]->GetColor(skin_id), tone) << "the skin takes the tint";
  EXPECT_FALSE(body[0]->HasColor(skin_id)) << "the outfit takes none";
  // The face takes the tint through its main colour and the body's skin through a property of its
  // own, so a change to tinting has to cover both ways.
  EXPECT_EQ(f.lumi->active_head_widget()->face_material()->color(), tone) << "the face's colour is the tint";
  f.lumi->SetSkinColor(StandardColor::light_brown);
  EXPECT_EQ(body[1]->GetColor(skin_id), Color::White()) << "light brown is the untinted skin";
}

TEST(CharacterMounts, SeatingPicksTheRidingStateAndLeavingWalks) {
  LumiFixture f;
  f.Dress("lumi_default");
  // Set while there is no mount. The character has to keep the value and pass it on when the
  // dragon is seated, or the mount would start with a different speed.
  f.lumi->SetMoveBlendSpeed(0.7f);
  f.lumi->SetMount(MountID::dragon);
  MountWidget* dragon = f.lumi->active_mount();
  ASSERT_NE(dragon, nullptr);
  EXPECT_NE(dynamic_cast<DragonMountWidget*>(dragon), nullptr);
  EXPECT_EQ(f.lumi->movement_state(), CharacterMovementState::ride);
  EXPECT_EQ(f.body().my_animator->GetInteger("state"), 1);
  EXPECT_FLOAT_EQ(dragon->my_animator->GetFloat("speed_blend"), 0.7f) << "the mount gets the remembered speed";
  EXPECT_EQ(f.working().mount, MountID::dragon);
  EXPECT_TRUE(f.lumi->smoke_particle_system->IsPlaying()) << "a puff of smoke as the mount appears";
  // A mount she does not have changes nothing.
  f.lumi->SetMount(MountID::elephant);
  EXPECT_EQ(f.lumi->active_mount(), dragon);
  f.lumi->SetMount(MountID::none);
  EXPECT_EQ(f.lumi->active_mount(), nullptr);
  // The dragon is still reachable after she leaves it: mounts are switched off, not destroyed.
  EXPECT_FALSE(dragon->gameObject().active_self());
  EXPECT_EQ(f.lumi->movement_state(), CharacterMovementState::walk);
  // Riding puts the body under the mount's rider point, so leaving has to hand it back to the
  // holder; otherwise it would be switched off together with the mount.
  EXPECT_EQ(f.body().transform().parent(), f.lumi->holder.get());
  EXPECT_EQ(f.working().mount, MountID::none);
}

TEST(CharacterMounts, JumpingOffLeavesTheMountStandingWhereItWas) {
  LumiFixture f;
  f.Dress("lumi_default");
  f.lumi->SetMount(MountID::alpaca);
  f.Frames(2);
  MountWidget* alpaca = f.lumi->active_mount();
  glm::vec3 where = alpaca->transform().Position();
  // Unlike choosing no mount through SetMount, this does not return her to walking and leaves a
  // standing copy of the mount behind.
  f.lumi->UnMount();
  EXPECT_EQ(f.lumi->active_mount(), nullptr);
  EXPECT_EQ(f.body().transform().parent(), f.lumi->holder.get());
  EXPECT_EQ(f.lumi->movement_state(), CharacterMovementState::ride) << "callers choose the next state";
  std::vector<MountWidget*> mounts;
  // The lookup passes over objects that are switched off, which is why one mount is found although
  // the seated original still exists.
  f.w->FindAll(mounts);
  ASSERT_EQ(mounts.size(), 1u) << "the seated one is switched off; its copy stands in the world";
  EXPECT_NE(mounts[0], alpaca);
  EXPECT_EQ(mounts[0]->transform().Position(), where);
  // Without a parent the copy does not move along when she runs on.
  EXPECT_EQ(mounts[0]->transform().parent(), nullptr);
}

TEST(CharacterDeathMode, TwiceInARowStillShowsEverythingAgainOnRevive) {
  LumiFixture f;
  f.Dress("golden_required");
  // Hidden before death, hidden after revival.
  Renderer* mouth = f.Bone("mouth").gameObject().GetComponent<Renderer>();
  mouth->SetEnabled(false);
  std::vector<Renderer*> shown;
  f.lumi->gameObject().GetComponentsInChildren<Renderer>(shown);
  // Keeps only what can be seen at this moment: both the renderer and its object must be on. This
  // is the set that death has to hide and revival has to bring back.
  std::erase_if(shown, [](Renderer* r) { return !r->IsActiveAndEnabled(); });
  // With an empty or very short list the loops below would pass without showing anything.
  ASSERT_GT(shown.size(), 20u);
  f.lumi->ActivateDeathMode(true);
  // Everything is already hidden at the second call. Gathering the visible renderers again would
  // find none and overwrite the list, and revival would have nothing to switch back on.
  f.lumi->ActivateDeathMode(true);
  for (Renderer* r : shown) EXPECT_FALSE(r->enabled());
  EXPECT_EQ(f.lumi->ALL_INTERNAL_RENDERERS().size(), shown.size()) << "the first list is kept";
  f.lumi->ActivateDeathMode(false);
  for (Renderer* r : shown) EXPECT_TRUE(r->enabled()) << r->gameObject().Path();
  EXPECT_FALSE(mouth->enabled()) << "what was hidden before stays hidden";
}

TEST(CharacterFlash, BodyAndHeadFlashForATenthOfASecond) {
  LumiFixture f;
  f.Dress("lumi_default");
  Renderer* mesh = f.body().skinnedMeshRenderer.get();
  Renderer* face = f.lumi->active_head_widget()->face_renderer.get();
  // The address is noted before the flash, so the end of the test can tell the original material
  // from a copy of the same colour.
  Material* outfit = mesh->shared_material(0);
  f.lumi->FlashIndication(Color(0, 1, 0));
  EXPECT_TRUE(f.body().showing_indication());
  EXPECT_EQ(mesh->shared_material(0)->color(), Color(0, 1, 0));
  EXPECT_EQ(mesh->shared_material(1)->color(), Color(0, 1, 0));
  EXPECT_EQ(face->shared_material(1)->color(), Color(0, 1, 0)) << "the head's skin flashes";
  EXPECT_EQ(face->shared_material(2)->color(), Color(0, 1, 0)) << "and the face with it";
  f.Step(0.05);
  EXPECT_TRUE(f.body().showing_indication());
  // 0.05 + 0.06 = 0.11 s, just past the tenth of a second, while the check before it at 0.05 s was
  // still inside.
  f.Step(0.06);
  EXPECT_FALSE(f.body().showing_indication());
  EXPECT_EQ(mesh->shared_material(0), outfit) << "the normal materials are back";
  EXPECT_FALSE(f.lumi->active_head_widget()->showing_indication());
  // The rival's flash material is her own.
  LumiFixture rival("lumi_bot");
  rival.Dress("lumi_default");
  f.lumi->FlashIndication(Color(1, 0, 0));
  EXPECT_NE(rival.body().flash_material()->color(), Color(1, 0, 0));
}

TEST(CharacterFlash, NothingStartsOnAHeadTheBuildDoesNotHave) {
  LumiFixture f;
  auto headless = CloneAsset(*f.Build("bare_lumi"));
  headless->head_id = BodyPartID::none;
  f.lumi->SetUp(headless, f.catalogue);
  f.Frames(1);
  LogCapture log;
  // The head is asked in both ways, through the character and directly, because each path has to
  // cope with a head that is switched off.
  f.lumi->FlashIndication(Color(1, 0, 0));
  f.lumi->active_head_widget()->FlashIndication(Color(1, 0, 0));
  EXPECT_FALSE(f.lumi->active_head_widget()->showing_indication());
  EXPECT_TRUE(f.body().showing_indication()) << "the body still flashes";
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("routine"), std::string::npos) << line;
  // An ear gate on a headless character sizes the ears at once for when the head comes back.
  f.Gate(GateType::ears, GateProcess::add, 1);
  // The multiplier goes from 1 to 2 and the bone has it without any step. The eased growth used
  // elsewhere would still show 1 here.
  EXPECT_FLOAT_EQ(f.lumi->active_head_widget()->ears_scaler_bone[0]->local_scale().x, 2.0f);
  // A flash cut short by switching the body off does not stay on it.
  f.lumi->body->gameObject().SetActive(false);
  // No time passes after the switch-off, so the switching itself has to end the flash rather than
  // its timer.
  EXPECT_FALSE(f.body().showing_indication());
}

TEST(CharacterMaterials, AHandOutBeyondTheListIsSkippedAndLogged) {
  // A body mesh with a single material slot (content a designer got wrong).
  test::TestWorld w;
  GameObject& b = w->CreateObject("b");
  // Adding the rig to an object that is on would set it up before its mesh and renderers are
  // assigned, so the object stays off until both are in place.
  b.SetActive(false);
  auto& mesh = b.AddComponent<PrimitiveRenderer>();
  mesh.primitive = PrimitiveKind::none;
  mesh.SetSharedMaterials({std::make_shared<Material>()});
  auto& rig = b.AddComponent<BodyStructureWidget>();
  rig.skinnedMeshRenderer = &mesh;
  rig.renderers = {Ref<Renderer>(&mesh)};
  b.SetActive(true);  // the rig sets itself up when first active
  ASSERT_TRUE(rig.is_set_up());
  LogCapture log;
  auto skin = std::make_shared<Material>();
  rig.SetBodySkinMaterial(skin);
  // The second call meets the same missing slot; the message must not repeat, as a skin colour can
  // be set many times in a game.
  rig.SetBodySkinMaterial(skin);
  EXPECT_EQ(log.Count("the body mesh has no skin material slot"), 1) << "logged once, nothing read past the list";
  // The skin belongs in slot 1 and the list ends at slot 0. The material must be dropped, neither
  // making the list longer nor landing in the outfit's slot.
  EXPECT_EQ(rig.normal_set()[0].size(), 1u);
  // Slot 0 does exist, so the outfit is still handed out as usual, both to the stored set and to
  // the mesh.
  rig.SetBodyOutfitMaterial(skin);
  EXPECT_EQ(rig.normal_set()[0][0], skin);
  EXPECT_EQ(mesh.shared_material(0), skin.get());
}

}  // namespace
}  // namespace lumi
