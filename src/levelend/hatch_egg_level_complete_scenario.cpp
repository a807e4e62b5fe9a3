/*
 * Plays the end of a key-item level as a chain of routines: she jumps onto the podium, holds the
 * item up, the item rises over her head, its growth is counted up as a percentage, and it hatches
 * or fails before the rewards take over. MoveEggIntoPlaceRoutine stores the item in item_, which
 * the camera framing and the hatching read later, so it has to finish before them. From on_stand_
 * onward LateTick keeps her on the podium's tip and turns the hatched pet. The key item is looked
 * up through the Lumi, and without one the chain still runs and scores 0.
 */
#include "levelend/hatch_egg_level_complete_scenario.h"

#include <fmt/format.h>

#include <algorithm>

#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "character/mount_widget.h"
#include "keyitems/key_item_widget.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/level_complete_manager.h"
#include "levelend/match_scoring.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/camera_controller.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(HatchEggLevelCompleteScenario)

namespace {

constexpr double kWalkSeconds = 0.6;
constexpr double kBeforeHoldSeconds = 0.25;
constexpr double kHoldSeconds = 1.0;
constexpr double kRiseSeconds = 1.0;
constexpr double kCountSeconds = 1.0;
constexpr float kItemFramingRadius = 2.2f;

LumiCharacterControllerWidget* Runner() { return LumiCharacterControllerWidget::instance; }

CharacterStructureWidget* Lumi() {
  LumiCharacterControllerWidget* runner = Runner();
  return runner ? runner->characterStructureWidget.get() : nullptr;
}

// The money roll and the snowball are her mount's first renderer: that is
// what rises, not the item's own (empty) object.
bool RidesItsItem(KeyItemID id) { return id == KeyItemID::money_roll || id == KeyItemID::snowflake; }

// The share of a timed move, held within 0..1: 0.3 s into a 0.6 s walk gives 0.5, and a late frame
// at 0.7 s gives 1. The loops apply the value before they test for 1, so a move ends exactly on
// its target. The duration must be above 0.
float Linear(double elapsed, double seconds) { return std::clamp(float(elapsed / seconds), 0.0f, 1.0f); }

}  // namespace

void HatchEggLevelCompleteScenario::Operations(OperationTable<HatchEggLevelCompleteScenario>& ops) {
  ops.Add("TriggerScenario", &HatchEggLevelCompleteScenario::TriggerScenario);
}

float HatchEggLevelCompleteScenario::GetSuccessPercentage() const {
  const CharacterStructureWidget* lumi = Lumi();
  const KeyItemWidget* item = lumi ? lumi->active_key_item() : nullptr;
  if (!item) {
    Log::Once("hatch-egg-no-key-item", "HatchEgg: she carries no key item; it scores 0");
    return 0.0f;
  }
  return item->GetCurrentProgress() * 100.0f;
}

void HatchEggLevelCompleteScenario::TriggerScenario() {
  if (scenario_triggered()) return;
  LevelCompleteScenario::TriggerScenario();
  // Her own movement has to stop before the podium routine starts to write her position, or both
  // would move her.
  if (LumiCharacterControllerWidget* runner = Runner()) runner->StopActiveMovementRoutine();
  man_reaction_animator = BoyfriendAnimator();
  StartRoutine(MoveToPodiumRoutine());
}

Routine HatchEggLevelCompleteScenario::MoveToPodiumRoutine() {
  Log::Write("HatchEgg: onto the podium");
  LumiCharacterControllerWidget* runner = Runner();
  // Without her or the podium nothing can be staged, so the level is handed over at 0 here instead
  // of waiting for a walk that cannot happen.
  if (!runner || !podium_tip) {
    Log::Write("HatchEgg: no Lumi or no podium; the level ends at 0");
    HandOver(0.0f);
    co_return;
  }
  runner->SetAnimation(runner->simple_jump_anim);
  const glm::vec3 from = runner->transform().Position();
  const glm::quat turn = runner->characterStructureWidget ? runner->characterStructureWidget->transform().Rotation()
                                                          : runner->transform().Rotation();
  const double start = world().time().GameClock();
  Ref<LumiCharacterControllerWidget> her = runner;
  for (;;) {
    const float t = Linear(world().time().GameClock() - start, kWalkSeconds);
    // Both references are tested again after each frame's wait, since either object may be gone by
    // then. The tip's position is also read anew, so a moving tip is still met at the end.
    if (!her || !podium_tip) co_return;
    her->SetPositionManually(glm::mix(from, podium_tip->Position(), t), turn);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  co_await StartRoutine(PodiumRoutine());
}

Routine HatchEggLevelCompleteScenario::PodiumRoutine() {
  on_stand_ = true;
  if (podium_animator) podium_animator->SetTrigger("raise");
  // Started without waiting, so she turns while the podium rises and the 0.25 s pause runs.
  StartRoutine(TurnTowardsCameraRoutine());
  co_await WaitSeconds(kBeforeHoldSeconds);
  if (LumiCharacterControllerWidget* runner = Runner()) runner->SetAnimation(runner->hold_up_item_anim);
  co_await WaitSeconds(kHoldSeconds);
  // Waited for, because it fills item_. With no key item item_ stays empty and the framing below
  // adds nothing.
  co_await StartRoutine(MoveEggIntoPlaceRoutine());
  if (KeyItemWidget* item = item_.get()) {
    if (TargetGroup* group = frame_character_target_group.get()) {
      group->AddMember(item->transform(), 1.0f, kItemFramingRadius);
    }
  }
  if (VirtualCamera* camera = frame_character_vcam.get()) {
    camera->gameObject().SetActive(true);
    camera->SetEnabled(true);
  }
  co_await StartRoutine(IndicatePercentageMatchRoutine(GetSuccessPercentage()));
}

Routine HatchEggLevelCompleteScenario::TurnTowardsCameraRoutine() {
  if (LumiCharacterControllerWidget* runner = Runner())
    co_await StartRoutine(TurnTowardsCamera(runner->characterStructureWidget));
}

Routine HatchEggLevelCompleteScenario::MoveEggIntoPlaceRoutine() {
  CharacterStructureWidget* lumi = Lumi();
  KeyItemWidget* item = lumi ? lumi->active_key_item() : nullptr;
  if (!item) co_return;  // the score says 0 and why
  item_ = item;
  Transform& moved = item->transform();
  // For a ridden item the order matters: the item leaves its parent, moves to the roll, and then
  // becomes the roll's parent. If the roll were attached first, moving the item would drag the
  // roll away from where it is seen.
  if (RidesItsItem(item->keyItemID)) {
    MountWidget* mount = lumi->active_mount();
    Renderer* roll = mount && !mount->renderers.empty() ? mount->renderers.front().get() : nullptr;
    if (roll) {
      // The rolled-up visual travels with the item from here on.
      moved.SetParent(nullptr, true);
      moved.SetPosition(roll->transform().Position());
      roll->transform().SetParent(&moved, true);
    } else {
      Log::Write(fmt::format("HatchEgg: she rides no {} with a renderer to lift; the item rises alone",
                             EnumText(item->keyItemID)));
    }
  }
  // What rises is the item's visual: the egg, or the roll now under it.
  Transform* visual = item->visual_holder ? item->visual_holder.get() : &moved;
  if (RidesItsItem(item->keyItemID)) visual = &moved;
  // The distance from the visual back to the item, so that the visual ends above her head and not
  // the item's own origin. With an egg drawn 0.5 to the right of its item the offset is -0.5 in x,
  // and the item stops 0.5 left of the skull. For a ridden item both are the same node and the
  // offset is zero.
  const glm::vec3 offset = moved.Position() - visual->Position();
  const glm::vec3 from = moved.Position();
  const double start = world().time().GameClock();
  Ref<KeyItemWidget> held = item;
  for (;;) {
    if (!held) co_return;
    const float t = Linear(world().time().GameClock() - start, kRiseSeconds);
    // Without a head the target is the starting point: the item stays where it is and the second
    // still passes. With one, the skull is read each frame, so the item follows her while the
    // podium carries her.
    glm::vec3 above = from;
    CharacterStructureWidget* her = Lumi();
    HeadWidget* head = her ? her->active_head_widget() : nullptr;
    if (Transform* skull = head && head->head_scaler ? head->head_scaler.get() : nullptr) {
      above = skull->Position() + glm::vec3(0.0f, kAboveHead, 0.0f) + offset;
    }
    held->transform().SetPosition(glm::mix(from, above, t));
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
}

Routine HatchEggLevelCompleteScenario::IndicatePercentageMatchRoutine(float percentage_match) {
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  if (panel) {
    panel->ShowForVerdict();
    if (panel->holder) panel->holder->SetActive(false);
    if (Label* text = panel->percentage_mtch_text.get()) text->gameObject().SetActive(true);
  }
  const double start = world().time().GameClock();
  for (;;) {
    const float t = Linear(world().time().GameClock() - start, kCountSeconds);
    // The text grows in step with time: a match of 72 reads as 36 after half a second. Without a
    // panel the count takes the same second and shows nothing.
    if (Label* l = panel ? panel->percentage_mtch_text.get() : nullptr) l->SetText(PercentText(percentage_match * t));
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  const bool hatches = Hatches(percentage_match);
  hatched_ = hatches;
  Log::Info("HatchEgg verdict: {0} ({1})", hatches ? "hatched" : "failed", percentage_match);
  if (!hatches) {
    BoyfriendTrigger("cry");
  } else {
    if (confetti_shower_effect) confetti_shower_effect->Play();
    BoyfriendTrigger("dance");
    if (KeyItemWidget* item = item_.get()) {
      Hatch(*item);
    } else {
      Log::Write("HatchEgg: there is no item to hatch");
    }
  }
  // Comes after Hatch, so the unlocked-pet flag is already set on the rewards screen's manager
  // when the level is handed over.
  HandOver(percentage_match);
}

void HatchEggLevelCompleteScenario::Hatch(KeyItemWidget& item) {
  // Where the player sees the item: an egg's visual (it rolled beside her,
  // off the item's own place), or the ride lifted with the item.
  const Transform* seen = !RidesItsItem(item.keyItemID) && item.visual_holder ? item.visual_holder.get()
                                                                               : &item.transform();
  // Taken once and used for both the burst and the pet, so the pet appears where the item was
  // seen.
  const glm::vec3 at = seen->Position();
  if (ParticleEmitter* reveal = egg_content_reveal_particle_system.get()) {
    reveal->transform().SetPosition(at);
    reveal->Play();
  }
  // This also hides a roll that was attached to the item during the rise.
  item.gameObject().SetActive(false);
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  Label* line = panel ? panel->extra_message_line_1_text.get() : nullptr;
  auto say = [line](const char* text) {
    if (!line) return;
    line->SetText(text);
    line->gameObject().SetActive(true);
  };
  // The money roll leaves before the pet is looked up: it shows its message, and no mount is added
  // or saved here.
  if (item.keyItemID == KeyItemID::money_roll) {
    say("New BONUS UNLOCKED!");
    return;
  }
  const MountID pet = item.contained_mount;
  if (pet == MountID::none) {
    Log::Write(fmt::format("HatchEgg: the {} holds no pet; nothing hatches", EnumText(item.keyItemID)));
    return;
  }
  CharacterStructureWidget* lumi = Lumi();
  MountWidget* model = lumi ? lumi->GetMountWidgetReference(pet) : nullptr;
  // A copy is shown, so her own model stays untouched. When there is no model the podium stays
  // empty, but the message, the flag and the save below still follow.
  if (model) {
    if (GameObject* copy = world().Instantiate(model->gameObject(), nullptr)) {
      copy->SetName(std::string(EnumText(pet)) + "_hatched");
      copy->transform().SetPosition(at);
      copy->transform().SetLocalScale(glm::vec3(1.0f));
      copy->SetActive(true);
      MountWidget* hatched = copy->GetComponent<MountWidget>();
      if (hatched) {
        hatched->ApplyBlankMountData();
        // The snowman's animated node is put back to no offset and no turn (w = 1 is the
        // identity), so it stands on the copy's own origin.
        if (pet == MountID::snowman) {
          if (Animator* animated = hatched->my_animator.get()) {
            animated->transform().SetLocalPosition(glm::vec3(0.0f));
            animated->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
          }
        }
      }
      hatched_pet_ = hatched;
    }
  } else {
    Log::Write(fmt::format("HatchEgg: she has no {} model to show; it is hers all the same", EnumText(pet)));
  }
  say("New Pet UNLOCKED!");
  if (LevelCompleteManager* rewards = LevelCompleteManager::Find()) rewards->WAS_PET_UNLOCKED_THIS_LEVEL = true;
  // The pet is hers: owned, waiting for the home to reveal it, and kept.
  if (SaveDataManager* saves = SaveDataManager::saveDataManager) {
    saves->save_data.AddMountData(MountData(pet, {}, StandardColor::none), true, true);
    // The mount has to be added before this call, or the save would be written without it.
    saves->saveGame();
    Log::Info("New pet {0} saved for the home", EnumText(pet));
  }
}

void HatchEggLevelCompleteScenario::HandOver(float percentage_match) {
  // The rewards take a share and a failed flag: 72 becomes 0.72 and false, 30 becomes 0.3 and
  // true.
  HandOverToRewards(percentage_match / 100.0f, !Hatches(percentage_match));
}

void HatchEggLevelCompleteScenario::LateTick() {
  WatchRivalAtFinish();
  const float dt = world().time().FrameTime();
  if (MountWidget* pet = hatched_pet_.get()) {
    // Multiplied on the right, the step turns the pet about its own axes: at 180 degrees a second
    // a 0.02 s frame adds 3.6 degrees. It stands before the on_stand_ test so that the pet keeps
    // turning after she is released.
    pet->transform().SetRotation(pet->transform().Rotation() * EulerDegrees(podium_rotation_vector * dt));
  }
  if (!on_stand_) return;
  LumiCharacterControllerWidget* runner = Runner();
  CharacterStructureWidget* lumi = Lumi();
  if (!runner || !lumi || !podium_tip) return;
  // Sets her place again each tick, so she rides along when the tip moves. Her current rotation is
  // passed back in, which leaves the turn towards the camera alone.
  runner->SetPositionManually(podium_tip->Position(), lumi->transform().Rotation());
}

Routine HatchEggLevelCompleteScenario::MoveCameraToHeadRoutine() {
  CameraController* rig = CameraController::instance;
  CharacterStructureWidget* lumi = Lumi();
  HeadWidget* head = lumi ? lumi->active_head_widget() : nullptr;
  if (!rig || !head) co_return;
  // The rig's own following would pull against the move. This routine does not switch it on again.
  rig->SetEnabled(false);
  const glm::vec3 from = rig->transform().Position();
  const double start = world().time().GameClock();
  Ref<CameraController> held = rig;
  Ref<HeadWidget> her_head = head;
  for (;;) {
    if (!held || !her_head) co_return;
    const float t = Linear(world().time().GameClock() - start, 1.0);
    held->transform().SetPosition(glm::mix(from, her_head->transform().Position(), t));
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

}  // namespace lumi
