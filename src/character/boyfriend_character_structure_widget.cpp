/*
 * Keeps one boyfriend model on show, matched to the item chosen in the save, and passes reactions
 * on to it. Enabling the structure widget or raising REFRESH_BOYFRIEND leads through Refresh to
 * Choose, which picks a visual widget by item, hides the others and records the pick in
 * ACTIVE_BOYFRIEND. The visual widget makes its template on first show and takes the animator from
 * the model widget on that template's root. Triggers, resets and portraits all read
 * ACTIVE_BOYFRIEND, so they reach a model only after a Choose has found one.
 */
#include "character/boyfriend_character_structure_widget.h"

#include <glm/vec3.hpp>

#include "flow/level_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BoyfriendModelWidget)
LUMI_REGISTER_COMPONENT(BoyfriendVisualWidget)
LUMI_REGISTER_COMPONENT(BoyfriendCharacterStructureWidget)

SimpleCallback BoyfriendCharacterStructureWidget::REFRESH_BOYFRIEND;

namespace {

// The first object called `name` below `root`, depth first.
GameObject* FindBelow(GameObject& root, std::string_view name) {
  // The root's own name is not tested, and a child's whole subtree is searched before its next
  // sibling. With children A (holding B) and C the order is A, B, C, so of two bones with the same
  // name the one under A wins.
  for (GameObject* child : root.children()) {
    if (child->name() == name) return child;
    if (GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Farther than this from every camera his pose waits (world units).
constexpr float kBoyfriendPoseDistance = 80.0f;

// The reactions scenarios fire on him; a new staging forgets any of them
// still waiting to be played.
constexpr std::string_view kReactionTriggers[] = {"idle",  "hug_victory", "carry", "couple_reaction",
                                                  "dance", "cry"};

}  // namespace

// --------------------------------------------------------------- model --

void BoyfriendModelWidget::Assemble() {
  if (assembled_) return;
  // Set before the loop, so a piece whose bone is missing is not tried again by a later call.
  assembled_ = true;
  for (const BoneAttachmentData& a : attachments) {
    if (!a.part) continue;
    GameObject* bone = FindBelow(gameObject(), a.bone);
    if (!bone) {
      Log::Info("{}: no bone \"{}\" for {}", gameObject().Path(), a.bone, a.part->gameObject().name());
      continue;
    }
    a.part->SetParent(&bone->transform(), false);
  }
}

void BoyfriendModelWidget::CheckContent(std::vector<std::string>& problems) const {
  for (const BoneAttachmentData& a : attachments) {
    if (a.part && !FindBelow(gameObject(), a.bone)) {
      problems.push_back("attachment \"" + a.part->gameObject().name() + "\": no bone \"" + a.bone + "\" in the model");
    }
  }
}

// -------------------------------------------------------------- visual --

void BoyfriendVisualWidget::Show() {
  gameObject().SetActive(true);
  // Hide only switches the object off and leaves loaded_ set, so a boyfriend shown a second time
  // reuses his model.
  if (use_asset_reference && !loaded_) LoadMesh();
}

void BoyfriendVisualWidget::Hide() { gameObject().SetActive(false); }

void BoyfriendVisualWidget::LoadMesh() {
  if (!use_asset_reference || loaded_) return;
  GameObject* model = main_mesh_asset_ref.empty()
                          ? nullptr
                          : world().InstantiateTemplate(main_mesh_asset_ref.name, &transform());
  // An empty reference ends here too. loaded_ stays empty, so the next Show tries again and logs
  // again.
  if (!model) {
    Log::Info("LoadMainMeshComplete FAILED! {}", EnumText(itemID));
    return;
  }
  loaded_ = model;
  // A template without this component on its root still counts as loaded, but the animator and
  // renderer keep whatever was set before.
  if (auto* look = model->GetComponent<BoyfriendModelWidget>()) {
    my_animator = look->animator;
    main_skin_renderer = look->skin_renderer;
  }
  // He waits at the finish from the level's start: far off, his breathing
  // is less than a pixel, and his bones take the pose of the moment as the
  // camera comes near.
  if (Animator* animator = my_animator.get()) animator->SetCullDistance(kBoyfriendPoseDistance);
}

void BoyfriendVisualWidget::UNLoadMesh() {
  // A model authored below the widget never sets loaded_, so it is neither destroyed nor stripped
  // of its authored references.
  if (!loaded_) return;
  world().Destroy(loaded_.get());
  loaded_ = nullptr;
  my_animator = nullptr;
  main_skin_renderer = nullptr;
}

void BoyfriendVisualWidget::CheckContent(std::vector<std::string>& problems) const {
  if (use_asset_reference && main_mesh_asset_ref.empty()) {
    problems.push_back("use_asset_reference needs a main_mesh_asset_ref");
  }
  // Relies on the boyfriend items being numbered in one run from normal_boyfriend to
  // elf_boyfriend; a new one numbered outside it would be reported here.
  if (itemID != ItemID::none && (int(itemID) < int(ItemID::normal_boyfriend) || int(itemID) > int(ItemID::elf_boyfriend))) {
    problems.push_back(fmt::format("itemID {} is not a boyfriend", EnumText(itemID)));
  }
}

// ----------------------------------------------------------- boyfriend --

void BoyfriendCharacterStructureWidget::Operations(OperationTable<BoyfriendCharacterStructureWidget>& ops) {
  ops.Add("Refresh", &BoyfriendCharacterStructureWidget::RefreshOperation);
  ops.Add("StopAllReactions", &BoyfriendCharacterStructureWidget::StopAllReactions);
  ops.Add("SetTrigger", &BoyfriendCharacterStructureWidget::SetTriggerOperation);
}

void BoyfriendCharacterStructureWidget::OnEnable() {
  // Zero means not subscribed, so enabling twice adds one listener. The refresh that follows
  // catches a choice made while nothing was listening.
  if (!subscription_) subscription_ = REFRESH_BOYFRIEND.Add([this] { Refresh(); });
  Refresh();
}

void BoyfriendCharacterStructureWidget::OnDisable() {
  Unsubscribe();
  // Still following the save while switched off, but making no model now:
  // this may be the level going away.
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  // Passing false switches the chosen object on without LoadMesh; a template not yet made waits
  // for the Show that the next OnEnable brings.
  Choose(save ? save->save_data.storeSaveData.GetActiveItemID(ItemCategoryID::him) : ItemID::none, false);
}

// The subscribed lambda holds this object's pointer, so it must not outlive the widget. After
// OnDisable the id is already zero and this does nothing.
void BoyfriendCharacterStructureWidget::OnDestroy() { Unsubscribe(); }

void BoyfriendCharacterStructureWidget::Unsubscribe() {
  if (subscription_) REFRESH_BOYFRIEND.Remove(subscription_);
  subscription_ = 0;
}

void BoyfriendCharacterStructureWidget::Refresh() {
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  Refresh(save ? save->save_data.storeSaveData.GetActiveItemID(ItemCategoryID::him) : ItemID::none);
}

void BoyfriendCharacterStructureWidget::Refresh(ItemID id) { Choose(id, true); }

void BoyfriendCharacterStructureWidget::Choose(ItemID id, bool make_models) {
  if (LevelManager::instance && !LevelManager::instance->CanShowBoyfriendStuff()) {
    transform().SetLocalScale(glm::vec3(0.0f));
  }
  const ItemID wanted = id == ItemID::none ? ItemID::normal_boyfriend : id;
  auto pick = [&](ItemID item) {
    Ref<BoyfriendVisualWidget> shown;
    for (const Ref<BoyfriendVisualWidget>& model : boyfriendVisualWidgets) {
      if (model && model->itemID == item) shown = model;  // with several, the last one counts
    }
    return shown;
  };
  Ref<BoyfriendVisualWidget> shown = pick(wanted);
  if (!shown && wanted != ItemID::normal_boyfriend) {
    // A boyfriend without a model here (a preview that lacks him) would
    // leave nobody at the finish, and the scenario animating a hidden one.
    Log::Once("boyfriend.no_model." + std::string(EnumText(wanted)),
              fmt::format("{}: no boyfriend model for {}; normal_boyfriend stands in", gameObject().Path(),
                          EnumText(wanted)));
    // If santa_boyfriend is wanted and only normal_boyfriend is listed, the first pick is empty
    // and this one succeeds. If it fails as well, every model is hidden and ACTIVE_BOYFRIEND
    // becomes empty.
    shown = pick(ItemID::normal_boyfriend);
  }
  for (const Ref<BoyfriendVisualWidget>& model : boyfriendVisualWidgets) {
    // Compares the widget, not its item, so a duplicate for the same item is hidden too.
    if (model && model != shown) model->Hide();
  }
  if (shown && make_models) shown->Show();
  if (shown && !make_models) shown->gameObject().SetActive(true);
  ACTIVE_BOYFRIEND = shown;
}

void BoyfriendCharacterStructureWidget::SetReactionParticles(ReactionParticlesType type) {
  // Both emitters stop first, so going from happy to sad never leaves the two playing together,
  // and none simply stops them.
  if (happy_particles) happy_particles->Stop();
  if (sad_particles) sad_particles->Stop();
  if (type == ReactionParticlesType::happy && happy_particles) happy_particles->Play();
  if (type == ReactionParticlesType::sad && sad_particles) sad_particles->Play();
}

void BoyfriendCharacterStructureWidget::StopAllReactions() {
  SetReactionParticles(ReactionParticlesType::none);
  if (Animator* animator = ActiveAnimator()) {
    // Only the listed names are reset; a scenario trigger missing from kReactionTriggers would
    // stay pending.
    for (std::string_view trigger : kReactionTriggers) animator->ResetTrigger(trigger);
  }
}

Animator* BoyfriendCharacterStructureWidget::ActiveAnimator() const {
  return ACTIVE_BOYFRIEND ? ACTIVE_BOYFRIEND->my_animator.get() : nullptr;
}

std::string BoyfriendCharacterStructureWidget::ConvoSprite(const std::string& fallback) const {
  return ACTIVE_BOYFRIEND && !ACTIVE_BOYFRIEND->convo_sprite.empty() ? ACTIVE_BOYFRIEND->convo_sprite : fallback;
}

void BoyfriendCharacterStructureWidget::SetTrigger(std::string_view trigger) {
  Animator* animator = ActiveAnimator();
  // Also reached when a boyfriend is chosen but his template is not made. The log key holds no
  // trigger name, so only the first lost trigger is reported.
  if (!animator) {
    Log::Once("boyfriend.no_animator", fmt::format("{}: no boyfriend is shown to play \"{}\"", gameObject().Path(), trigger));
    return;
  }
  animator->SetTrigger(trigger);
}

}  // namespace lumi
