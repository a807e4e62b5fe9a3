// The boyfriend's scenes of the rewards screen, after the coins: the first
// level's question whether they can be more than friends (its answer
// decides whether the game shows him at all), the relationship bar of a
// quillora level with the couple's reaction at each level up, and the
// level-end conversation (the home's invitation, a gift, a word about a
// pet). Each speaks through the level's conversation box and stages the
// boyfriend who waits at the finish beside the Lumi.
//
// Every scene takes one answer: a callback that comes again (a double tap,
// a second call) is ignored, so the follow-up sequence moves on exactly once.
// A piece of the stage that is missing (the boyfriend, the gift's model, his
// carry point, the framing anchor) leaves only its staging out, with one
// line; the conversation still shows and the sequence goes on.
#include <fmt/format.h>

#include <algorithm>

#include "character/boyfriend_character_structure_widget.h"
#include "character/character_structure_widget.h"
#include "flow/assets_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "home/conversation_widget.h"
#include "keyitems/key_item_widget.h"
#include "levelend/level_complete_manager.h"
#include "levelend/level_complete_scenario.h"
#include "levelend/skill_level_progress_widget.h"
#include "persistence/save_data_manager.h"
#include "platform/animation/animator_controller.h"
#include "platform/cameras/camera.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

namespace {

using Goal = SaveData::PlayerSelectedGameGoal;

constexpr const char* kRequestText =
    "I admire you <sprite=6>. Do you think we can be friends? and maybe even grow into something more?";
constexpr const char* kConfirmationText = "Sorry to bother you :(";
constexpr double kBetweenQuestionsSeconds = 0.35;
constexpr double kBeforeConversationSeconds = 0.35;
constexpr double kAfterLevelUpSeconds = 3.5;
constexpr double kAfterProgressSeconds = 1.5;
constexpr float kEarlyLevelIncrement = 0.35f;
constexpr float kLaterLevelIncrement = 0.2f + 0.01f;
constexpr float kBoostIncrement = 0.3f;

// Where the two stand for each scene, in the finish's world.
constexpr float kFacingHimYaw = 120.0f;
constexpr float kCoupleBoyfriendYaw = 272.56f;
constexpr float kCoupleLumiYaw = 59.384f;
const glm::vec3 kCoupleLumiOffset{-0.238f, 0.0f, 0.08800125f};
constexpr float kGiftLumiSideways = 0.70457f;
constexpr float kSnowballGiftRoll = 0.0f;
constexpr float kKeyItemGiftRoll = -96.474f;

// The shot of the two while he speaks: their feet just over the box's
// bubble (its top is at 52 % of the picture's height), their heads below
// the coin counter, across at most this share of the width, with a field
// of view between these.
constexpr float kCoupleMinFovDegrees = 20.0f;
constexpr float kCoupleMaxFovDegrees = 60.0f;
constexpr float kCoupleFeetShare = 0.56f;
constexpr float kCoupleTopShare = 0.9f;
constexpr float kCoupleWidthShare = 0.85f;
constexpr int kCoupleCameraPriority = 100;
constexpr float kCoupleCameraBlendSeconds = 0.6f;

SaveData* LiveSave() {
  SaveDataManager* manager = SaveDataManager::saveDataManager;
  return manager ? &manager->save_data : nullptr;
}

void SaveNow() {
  if (SaveDataManager* manager = SaveDataManager::saveDataManager) manager->saveGame();
}

LumiCharacterControllerWidget* Runner() { return LumiCharacterControllerWidget::instance; }

CharacterStructureWidget* Lumi() {
  LumiCharacterControllerWidget* runner = Runner();
  return runner ? runner->characterStructureWidget.get() : nullptr;
}

ConversationWidget* Box() {
  AssetsManager* assets = AssetsManager::MyAssets;
  ConversationWidget* box = assets ? assets->main_conversationWidget.get() : nullptr;
  if (!box) Log::Once("relationship:no-box", "The level has no conversation box: the boyfriend's scenes are left out");
  return box;
}

std::string BoySprite(BoyfriendCharacterStructureWidget* boyfriend) {
  const AssetsManager* assets = AssetsManager::MyAssets;
  const std::string fallback = assets ? assets->BOY_CONVO_SPRITE : std::string();
  return boyfriend ? boyfriend->ConvoSprite(fallback) : fallback;
}

SkillLevelProgressWidget* Bar() {
  const AssetsManager* assets = AssetsManager::MyAssets;
  SkillLevelProgressWidget* bar =
      assets && assets->skillLevelProgressWidget ? assets->skillLevelProgressWidget->GetComponent<SkillLevelProgressWidget>()
                                                 : nullptr;
  if (!bar) Log::Once("relationship:no-bar", "The level has no relationship bar: the progress is kept unseen");
  return bar;
}

// The Lumi plays one of her reactions and faces `yaw` (world degrees).
void LumiReacts(const char* animation, float yaw) {
  if (LumiCharacterControllerWidget* runner = Runner()) runner->SetAnimation(AnimatorParameterId(animation));
  if (CharacterStructureWidget* lumi = Lumi()) lumi->transform().SetRotation(EulerDegrees(0.0f, yaw, 0.0f));
}

// She stands at `position` facing `yaw`.
void PlaceLumi(const glm::vec3& position, float yaw) {
  if (LumiCharacterControllerWidget* runner = Runner()) runner->SetPositionManually(position, EulerDegrees(0.0f, yaw, 0.0f));
}

// What a character's visible parts take up in the world (its particles
// and lines left out: they wander); empty for nothing shown.
Bounds ShownBounds(const GameObject& character) {
  std::vector<Renderer*> renderers;
  character.GetComponentsInChildren<Renderer>(renderers);
  Bounds bounds;
  for (const Renderer* r : renderers) {
    if (!r->IsActiveAndEnabled() || dynamic_cast<const ParticleEmitter*>(r) || dynamic_cast<const LineRenderer*>(r)) {
      continue;
    }
    const Bounds b = r->WorldBounds();
    if (!b.empty) bounds.Encapsulate(b);
  }
  return bounds;
}

}  // namespace

// ------------------------------------------------------------- the rules --

float LevelCompleteManager::RelationshipProgressIncrement(int level_ID) {
  return level_ID <= 2 ? kEarlyLevelIncrement : kLaterLevelIncrement;
}

int LevelCompleteManager::HomeIntroductionLevel(bool photo_and_gift_scenario) {
  return photo_and_gift_scenario ? 3 : 2;
}

ConvoScenario LevelCompleteManager::ChooseConvoScenario(const ConvoScenarioFacts& facts) {
  if (facts.level_ID == 0 && facts.first_play_through) return ConvoScenario::none;
  if (facts.level_ID == HomeIntroductionLevel(facts.photo_and_gift_scenario) && facts.first_play_through &&
      !facts.house_intro_made) {
    return ConvoScenario::intro_house;
  }
  if (facts.gift != KeyItemID::none) return ConvoScenario::grant_key_item_gift;
  if (facts.game_mode == GameMode::key_item && facts.pet_unlocked) return ConvoScenario::comment_on_new_pet;
  if (facts.game_mode == GameMode::dress_your_pet) return ConvoScenario::comment_on_dressed_up_pet;
  return ConvoScenario::none;
}

bool LevelCompleteManager::FirstPlayThrough() {
  const SaveData* save = LiveSave();
  const LevelManager* levels = LevelManager::instance;
  return save && levels && save->fake_current_level_index < int(levels->levelIndexDatas().size());
}

// ------------------------------------------------------- the stage --

BoyfriendCharacterStructureWidget* LevelCompleteManager::SceneBoyfriend() {
  LevelCompleteScenario* scenario = LevelCompleteScenario::instance;
  BoyfriendCharacterStructureWidget* boyfriend =
      scenario ? scenario->boyfriendCharacterStructureWidget.get() : nullptr;
  if (!boyfriend) Log::Once("relationship:no-boyfriend", "The finish has no boyfriend: his part of the scene is left out");
  return boyfriend;
}

void LevelCompleteManager::TakeOverLumi() {
  if (LevelCompleteScenario* scenario = LevelCompleteScenario::instance) scenario->ReleaseLumi();
}

void LevelCompleteManager::OpenSceneCanvas() {
  // The level's canvas holds the box and the bar; the rewards screen's dim
  // backdrop would lie over them (and over the couple), so it steps aside
  // until the final buttons or the chests bring it back.
  ShowMainCanvas(true);
  if (my_canvas) my_canvas->SetEnabled(false);
}

LevelCompleteManager::CouplePose LevelCompleteManager::CoupleFraming(const glm::vec3& bounds_min,
                                                                    const glm::vec3& bounds_max,
                                                                    const glm::vec3& camera_position, float aspect) {
  // The camera stays where the finish put it (its view of the podium is
  // clear of the arch and the rival) and turns and zooms: the two's lowest
  // point sits just above the box's bubble, their highest just below the
  // top of the picture. Seen pitched down by p with a lens of half-height
  // t (tan of half the field of view), a point at elevation e shows at
  // tan(e + p) / t of the half picture above the middle; the two shares fix
  // p and t.
  CouplePose pose;
  pose.position = camera_position;
  const glm::vec3 centre = (bounds_min + bounds_max) * 0.5f;
  glm::vec3 towards = centre - camera_position;
  towards.y = 0.0f;
  const float distance = std::max(glm::length(towards), 0.5f);
  towards = glm::length(towards) > 1e-3f ? glm::normalize(towards) : glm::vec3(0.0f, 0.0f, 1.0f);
  const float e_low = std::atan2(bounds_min.y - camera_position.y, distance);
  const float e_high = std::atan2(bounds_max.y - camera_position.y, distance);
  const float v_low = 2.0f * kCoupleFeetShare - 1.0f;
  const float v_high = 2.0f * kCoupleTopShare - 1.0f;
  float best_pitch = 0.0f, best_lens = std::tan(glm::radians(30.0f)), best_gap = 1e9f;
  for (float degrees = -60.0f; degrees <= 80.0f; degrees += 0.25f) {
    const float p = glm::radians(degrees);
    if (e_high + p >= glm::radians(85.0f)) break;
    const float lens_low = std::tan(e_low + p) / v_low;
    const float lens_high = std::tan(e_high + p) / v_high;
    if (lens_low <= 0.0f || lens_high <= 0.0f) continue;
    const float gap = std::abs(lens_low - lens_high);
    if (gap < best_gap) {
      best_gap = gap;
      best_pitch = p;
      best_lens = 0.5f * (lens_low + lens_high);
    }
  }
  // Both fit across, and the lens stays a lens a player knows.
  glm::vec3 side = glm::cross(towards, glm::vec3(0.0f, 1.0f, 0.0f));
  float across = 0.0f;
  for (int corner = 0; corner < 4; ++corner) {
    const glm::vec3 p{corner & 1 ? bounds_max.x : bounds_min.x, 0.0f, corner & 2 ? bounds_max.z : bounds_min.z};
    across = std::max(across, std::abs(glm::dot(p - glm::vec3(centre.x, 0.0f, centre.z), side)));
  }
  const float wide_enough = across / (distance * kCoupleWidthShare * std::max(aspect, 0.1f));
  const float lens = std::clamp(std::max(best_lens, wide_enough), std::tan(glm::radians(kCoupleMinFovDegrees * 0.5f)),
                                std::tan(glm::radians(kCoupleMaxFovDegrees * 0.5f)));
  if (lens != best_lens) best_pitch = std::atan(v_low * lens) - e_low;  // the feet stay above the bubble
  pose.field_of_view = glm::degrees(2.0f * std::atan(lens));
  const glm::vec3 forward = towards * std::cos(best_pitch) + glm::vec3(0.0f, -std::sin(best_pitch), 0.0f);
  pose.look_at = camera_position + forward;
  return pose;
}

void LevelCompleteManager::FrameTheCouple() {
  Bounds bounds;
  if (CharacterStructureWidget* lumi = Lumi()) bounds = ShownBounds(lumi->gameObject());
  LevelCompleteScenario* scenario = LevelCompleteScenario::instance;
  if (BoyfriendCharacterStructureWidget* boyfriend = scenario ? scenario->boyfriendCharacterStructureWidget.get()
                                                               : nullptr) {
    const Bounds his = ShownBounds(boyfriend->gameObject());
    if (!his.empty) bounds.Encapsulate(his);
  }
  Camera* camera = Camera::Main(world());
  if (bounds.empty || !camera) return;  // the finish's own framing stays
  const CouplePose pose = CoupleFraming(bounds.min, bounds.max, camera->transform().Position(), camera->aspect());
  if (!scene_camera_) {
    GameObject& holder = world().CreateObject("relationship_scene_camera");
    holder.SetActive(false);
    VirtualCamera& shot = holder.AddComponent<VirtualCamera>();
    shot.priority = kCoupleCameraPriority;
    shot.blend_time = kCoupleCameraBlendSeconds;
    scene_camera_ = &shot;
  }
  scene_camera_->field_of_view = pose.field_of_view;
  Transform& at = scene_camera_->transform();
  at.SetPosition(pose.position);
  at.LookAt(pose.look_at);
  scene_camera_->gameObject().SetActive(true);
}

void LevelCompleteManager::SceneDone() {
  if (scene_camera_) scene_camera_->gameObject().SetActive(false);
  DoNext();
}

void LevelCompleteManager::StageFacingEachOther() {
  TakeOverLumi();
  if (BoyfriendCharacterStructureWidget* boyfriend = SceneBoyfriend()) {
    boyfriend->StopAllReactions();
    boyfriend->SetTrigger("idle");
  }
  LumiReacts("idle", kFacingHimYaw);
}

// ---------------------------------------------------- choosing the words --

void LevelCompleteManager::PreProcessConversationScenario() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const LevelIndexDataSet_SO* data_set = DataSet();
  SaveData* save = LiveSave();
  ConvoScenarioFacts facts;
  facts.level_ID = level ? level->level_ID : -1;
  facts.first_play_through = FirstPlayThrough();
  facts.photo_and_gift_scenario = !data_set || data_set->do_photo_capture_and_gifting_scenario;
  facts.house_intro_made = save && save->house_intro_made;
  facts.gift = level ? level->GRANT_KEY_ITEM_AS_GIFT : KeyItemID::none;
  facts.game_mode = level ? level->gameMode : GameMode::quillora;
  facts.pet_unlocked = WAS_PET_UNLOCKED_THIS_LEVEL;
  REQUIRED_CONVO_SCENARIO = ChooseConvoScenario(facts);

  if (REQUIRED_CONVO_SCENARIO == ConvoScenario::intro_house && save) {
    // The home opens in the house on the next start and plays its
    // introduction; asked once, however often this level is won before it.
    save->idle_arcade_accessible = true;
    save->request_open_idle_arcade_room_on_start = true;
    save->requested_room_id = RoomID::room_0;
    std::vector<MetaScenario>& scenarios = save->requested_meta_scenarios;
    if (std::find(scenarios.begin(), scenarios.end(), MetaScenario::intro_house) == scenarios.end()) {
      scenarios.push_back(MetaScenario::intro_house);
    }
    SaveNow();
  }
  Log::Info("REQUIRED_CONVO_SCENARIO => {0}", EnumText(REQUIRED_CONVO_SCENARIO));
}

// ------------------------------------------------ the boyfriend's question --

void LevelCompleteManager::HandleRelationshipRequestScenario() {
  OpenSceneCanvas();
  StageFacingEachOther();
  ConversationWidget* box = Box();
  if (!box) {
    SceneDone();  // nobody to ask: the goal stays as it is
    return;
  }
  FrameTheCouple();
  scene_waits_for_ = SceneAnswer::request;
  box->SetUp(kRequestText, BoySprite(SceneBoyfriend()), "Yes!", "No!", [self = Ref<LevelCompleteManager>(this)](int i) {
    if (self) self->IntroRelationshipConversationComplete(i);
  });
}

bool LevelCompleteManager::TakeAnswer(SceneAnswer answer) {
  if (scene_waits_for_ != answer) return false;
  scene_waits_for_ = SceneAnswer::none;
  return true;
}

void LevelCompleteManager::SetGameGoal(int goal) {
  if (SaveData* save = LiveSave()) {
    save->player_selected_game_goal_censored = Goal(goal);
    SaveNow();
  }
  if (ConversationWidget* box = Box()) box->CloseSystem();
}

void LevelCompleteManager::IntroRelationshipConversationComplete(int response) {
  if (!TakeAnswer(SceneAnswer::request)) return;
  Log::Info("IntroRelationshipConversationCompleteRoutine {0}", response);
  if (response == 0) {
    SetGameGoal(int(Goal::boyfriend));
    SceneDone();
    return;
  }
  SetGameGoal(int(Goal::fun_and_fashion));
  StartRoutine(AskForConfirmationRoutine());
}

Routine LevelCompleteManager::AskForConfirmationRoutine() {
  co_await WaitSeconds(kBetweenQuestionsSeconds);
  ConversationWidget* box = Box();
  if (!box) {
    SceneDone();
    co_return;
  }
  scene_waits_for_ = SceneAnswer::confirmation;
  box->SetUp(kConfirmationText, BoySprite(SceneBoyfriend()), "Wait! I change my mind!", "Bye!",
             [self = Ref<LevelCompleteManager>(this)](int i) {
               if (self) self->RelationshipConfirmationCallback(i);
             });
}

void LevelCompleteManager::RelationshipConfirmationCallback(int response) {
  if (!TakeAnswer(SceneAnswer::confirmation)) return;
  Log::Info("RelationshipConfirmationCallback {0}", response);
  if (response == 0) {
    SetGameGoal(int(Goal::boyfriend));
    SceneDone();
    return;
  }
  SetGameGoal(int(Goal::fun_and_fashion));
  // He leaves in a puff of smoke (with boyfriend content off he is no longer
  // shown), and she dances on.
  BoyfriendCharacterStructureWidget* boyfriend = SceneBoyfriend();
  AssetsManager* assets = AssetsManager::MyAssets;
  if (Transform* smoke = assets ? assets->character_smoke_explosion_transform.get() : nullptr) {
    if (boyfriend) smoke->SetPosition(boyfriend->transform().Position());
    if (ParticleEmitter* puff = smoke->gameObject().GetComponentInChildren<ParticleEmitter>(true)) {
      puff->gameObject().SetActive(true);
      puff->Clear();
      puff->Play();
    }
  }
  if (boyfriend) boyfriend->Refresh();
  LevelCompleteScenario::LumiDance();
  if (CharacterStructureWidget* lumi = Lumi()) lumi->transform().SetLocalRotation(EulerDegrees(0.0f, 180.0f, 0.0f));
  SceneDone();
}

// ------------------------------------------------ the relationship bar --

Routine LevelCompleteManager::RelationshipProgressRountine(float manual_progress_increment) {
  OpenSceneCanvas();
  // The bar takes the picture's top: the finish's framing shows them below.
  if (scene_camera_) scene_camera_->gameObject().SetActive(false);
  SaveData* save = LiveSave();
  if (!save) {
    SceneDone();
    co_return;
  }
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const float old_progress = save->personal_progress_exp_progress;
  const float increment = manual_progress_increment != 0.0f
                              ? manual_progress_increment
                              : RelationshipProgressIncrement(level ? level->level_ID : 0);
  const float new_progress = old_progress + increment;
  Log::Info("Relationship progress: level {0}, {1} => {2}", save->personal_progress_overall_level, old_progress,
            new_progress);
  if (SkillLevelProgressWidget* bar = Bar()) bar->SetUp(save->personal_progress_overall_level, old_progress, new_progress);

  // The progress is kept at once; the waits are only the bar's show.
  const bool level_up = new_progress >= 1.0f;
  if (level_up) {
    save->personal_progress_overall_level += 1;
    save->personal_progress_exp_progress = 0.0f;
  } else {
    save->personal_progress_exp_progress = new_progress;
  }
  SaveNow();
  Ref<LevelCompleteManager> self = this;
  co_await WaitSeconds(level_up ? kAfterLevelUpSeconds : kAfterProgressSeconds);
  if (!self) co_return;
  if (level_up) {
    ReactToRelationshipProgress();
  } else {
    RelationshipProgressCheckComplete();
  }
}

void LevelCompleteManager::RelationshipProgressCheckComplete() {
  if (SkillLevelProgressWidget* bar = Bar()) bar->Close();
  SceneDone();
}

void LevelCompleteManager::ReactToRelationshipProgress() {
  const SaveData* save = LiveSave();
  const int level = save ? save->personal_progress_overall_level : -1;
  SkillLevelProgressWidget* bar = Bar();
  if (level < 0 || !bar || bar->skillLevelDatas.empty()) {
    if (level >= 0) Log::Once("relationship:no-words", "The relationship bar has no levels: no couple reaction");
    RelationshipProgressCheckComplete();
    return;
  }
  bar->Close();
  TakeOverLumi();
  BoyfriendCharacterStructureWidget* boyfriend = SceneBoyfriend();
  if (boyfriend) {
    boyfriend->StopAllReactions();
    boyfriend->SetTrigger("couple_reaction");
    boyfriend->transform().SetRotation(EulerDegrees(0.0f, kCoupleBoyfriendYaw, 0.0f));
    PlaceLumi(boyfriend->transform().Position() + kCoupleLumiOffset, kCoupleLumiYaw);
  }
  LumiReacts("couple_reaction", kCoupleLumiYaw);
  FrameTheCouple();
  const SkillLevelData& words = bar->GetSkillLevelData(level);
  ConversationWidget* box = Box();
  if (!box) {
    SceneDone();
    return;
  }
  scene_waits_for_ = SceneAnswer::couple_reaction;
  Ref<LevelCompleteManager> self = this;
  box->SetUp(words.reaction_words, BoySprite(boyfriend), LOVE_BUTTON_TEXT, words.response_to_reaction_words,
             [self] {
               if (self) self->RelationshipConvoComplete();
             },
             [self] {
               if (self) self->RelationshipConvoRVSelected();
             });
}

void LevelCompleteManager::RelationshipConvoComplete() {
  if (!TakeAnswer(SceneAnswer::couple_reaction)) return;
  if (ConversationWidget* box = Box()) box->CloseSystem();
  SceneDone();
}

void LevelCompleteManager::RelationshipConvoRVSelected() {
  if (!TakeAnswer(SceneAnswer::couple_reaction)) return;
  AssetsManager* assets = AssetsManager::MyAssets;
  if (ParticleEmitter* hearts = assets ? assets->Heart3DParticleSystem.get() : nullptr) {
    hearts->gameObject().SetActive(true);
    const CharacterStructureWidget* lumi = Lumi();
    const BodyStructureWidget* rig = lumi ? lumi->body.get() : nullptr;
    if (rig && !rig->spine_bones.empty() && rig->spine_bones.front()) {
      hearts->transform().SetPosition(rig->spine_bones.front()->Position());
    }
    hearts->Play();
  }
  if (ConversationWidget* box = Box()) box->CloseSystem();
  if (SkillLevelProgressWidget* bar = Bar()) bar->Show();
  StartRoutine(RelationshipProgressRountine(kBoostIncrement));
}

// ----------------------------------------- the level-end conversation --

Routine LevelCompleteManager::ConversationRoutine() {
  const ConvoScenario scenario = REQUIRED_CONVO_SCENARIO;
  Log::Info("ConversationRoutine called => REQUIRED_CONVO_SCENARIO => {0}", EnumText(scenario));
  OpenSceneCanvas();
  Ref<LevelCompleteManager> self = this;
  co_await WaitSeconds(kBeforeConversationSeconds);
  if (!self) co_return;
  const char* text = nullptr;
  std::string answer = "Thank you!";
  switch (scenario) {
    case ConvoScenario::intro_house:
      StageFacingEachOther();
      text = "Hey! I've been worried about you. Let me help you find a safe place to stay.";
      break;
    case ConvoScenario::grant_key_item_gift:
      StageGift();
      text = "I have a Gift for you!";
      answer = "Thanks!";
      break;
    case ConvoScenario::comment_on_dressed_up_pet:
      text = "You did a perfect dress up job!";
      break;
    case ConvoScenario::comment_on_new_pet:
      text = "A cute new member of our family!";
      answer = LOVE_BUTTON_TEXT;
      break;
    case ConvoScenario::none:
    case ConvoScenario::intro_relationship:
      break;
  }
  if (text) FrameTheCouple();
  ConversationWidget* box = text ? Box() : nullptr;
  if (!box) {
    // Nothing can be said: the steps go on to the chests and the buttons.
    SceneDone();
    co_return;
  }
  scene_waits_for_ = SceneAnswer::conversation;
  box->SetUp(text, BoySprite(SceneBoyfriend()), answer, [self] {
    if (self) self->ConversationComplete();
  });
}

void LevelCompleteManager::ConversationComplete() {
  if (!TakeAnswer(SceneAnswer::conversation)) return;
  Log::Info("The level-end words are answered ({0})", EnumText(REQUIRED_CONVO_SCENARIO));
  if (ConversationWidget* box = Box()) box->CloseSystem();
  // A conversation ends the screen: straight on to the next level.
  NextLevelClicked();
}

void LevelCompleteManager::StageGift() {
  LevelCompleteScenario* scenario = LevelCompleteScenario::instance;
  if (scenario) {
    if (scenario->bf_gift_framing_point) {
      scenario->FrameGiftGiving();
    } else {
      Log::Once("relationship:no-gift-framing", "The finish has no gift framing point: the camera stays as it is");
    }
  }
  TakeOverLumi();
  BoyfriendCharacterStructureWidget* boyfriend = SceneBoyfriend();
  if (!boyfriend) return;
  boyfriend->StopAllReactions();
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const KeyItemID gift = level ? level->GRANT_KEY_ITEM_AS_GIFT : KeyItemID::none;
  const GameObject* model = nullptr;
  float roll = kKeyItemGiftRoll;
  if (gift == KeyItemID::snowflake) {
    model = snowball_gift.get();
    roll = kSnowballGiftRoll;
  } else if (const CharacterStructureWidget* lumi = Lumi()) {
    // The item's look only: a copy of the whole item would be one more key
    // item of hers, with its scoring.
    const KeyItemWidget* item = lumi->GetKeyItemReference(gift);
    if (item) model = item->visual_holder ? &item->visual_holder->gameObject() : &item->gameObject();
  }
  Transform* carry = boyfriend->carry_point.get();
  if (!model) {
    Log::Once("relationship:no-gift-model",
              fmt::format("There is no model of the gift {0}: he hands it over unseen", EnumText(gift)));
  } else if (!carry) {
    Log::Once("relationship:no-carry-point", "The boyfriend has no carry point: the gift is not shown in his hands");
  } else if (GameObject* present = world().Instantiate(*model, carry)) {
    present->transform().SetLocalPosition(glm::vec3(0.0f));
    present->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    present->SetActive(true);
    present->transform().SetRotation(EulerDegrees(0.0f, 0.0f, roll));
    present->transform().SetLocalScale(glm::vec3(1.0f));
    gift_model_ = present;
  }
  boyfriend->SetTrigger("carry");
  const Transform& him = boyfriend->transform();
  PlaceLumi(him.Position() + him.Rotation() * glm::vec3(-kGiftLumiSideways, 0.0f, 0.0f), kFacingHimYaw);
  LumiReacts("thankful", kFacingHimYaw);
}

}  // namespace lumi
