/*
 * Shows the item chosen in the store, on a small 3D stage or through a callback, and poses the
 * models that hang in item buttons. The stage's camera and the store's image share one render
 * texture, made on creation. Each SetUp empties the stage, then shows the boyfriend or the Lumi if
 * the item's category calls for one; she is made hidden and dressed at her first showing. A button
 * insert listens to its button's state changes while enabled, and each change picks one of two
 * poses.
 */
#include "store/store_selection_display_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "character/body_structure_widget.h"
#include "character/boyfriend_character_structure_widget.h"
#include "character/character_structure_widget.h"
#include "character/stage_figure.h"
#include "flow/level_instance_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "store/store_item_button_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Item3DDisplayWidget)
LUMI_REGISTER_COMPONENT(RelayStoreSelectionDisplayWidget)
LUMI_REGISTER_COMPONENT(MeshVisualInsertWidget)

// ------------------------------------------------------------ the stage --

void Item3DDisplayWidget::CheckContent(std::vector<std::string>& problems) const {
  for (float side : {picture_size.x, picture_size.y}) {
    // Written as a negated range so that a NaN side, which fails both comparisons, is reported
    // too.
    if (!(side >= 16 && side <= 2048)) {
      problems.push_back(fmt::format("\"picture_size\" is between 16 and 2048 pixels a side, not {}", side));
    }
  }
}

void Item3DDisplayWidget::OnCreate() {
  // CheckContent only reports a bad size, so the range is enforced again here: 4000 by 8 becomes
  // 2048 by 16.
  const glm::vec2 size = glm::clamp(picture_size, glm::vec2(16.0f), glm::vec2(2048.0f));
  picture_ = std::make_shared<RenderTexture>(int(size.x), int(size.y));
  if (Camera* camera = my_camera.get()) {
    camera->target_texture = picture_;
    // Drawn when the screen is, so a run with no picture draws none.
    camera->draw_with_screen = true;
  }
  if (Image* image = preview_image.get()) image->SetPicture(picture_);
  MakeHeroine();
}

void Item3DDisplayWidget::OnDestroy() {
  // The image is cleared only while it still shows this stage's texture; a picture set since then
  // stays.
  if (Image* image = preview_image.get(); image && image->picture() == picture_) image->SetPicture(nullptr);
}

void Item3DDisplayWidget::MakeHeroine() {
  if (heroine_template.empty() || !heroine_holder) return;
  CharacterStructureWidget* character =
      MakeStageFigure(world(), heroine_template.name, heroine_holder.get(),
                      fmt::format("Item3DDisplayWidget: \"{}\" is not a character to dance; dances show nothing",
                                  heroine_template.name));
  if (!character) return;
  heroine_ = character;
  // She is dressed the first time she shows: a character set up before it
  // has woken would be undressed again by its waking.
  character->gameObject().SetActive(false);
}

void Item3DDisplayWidget::DressHeroine() {
  CharacterStructureWidget* character = heroine_.get();
  if (!character || heroine_dressed_) return;
  // Set before the checks below, so a failed attempt is not repeated or logged again at the next
  // showing.
  heroine_dressed_ = true;
  std::shared_ptr<CharacterStructureBuildData_SO> build = heroine_build.shared();
  std::shared_ptr<BodyPartsDatabase_SO> parts = heroine_parts.shared();
  if (const LevelInstanceManager* level = LevelInstanceManager::instance) {
    // Inside a level, its starting build and its parts each replace the widget's own asset, but
    // only where the level has one.
    if (level->STARTING_characterStructureBuildData_SO) build = level->STARTING_characterStructureBuildData_SO.shared();
    if (level->BODY_PARTS_DATABASE) parts = level->BODY_PARTS_DATABASE;
  }
  if (!build || !parts) {
    Log::Write("Item3DDisplayWidget: no build to dress the dancing Lumi in");
    return;
  }
  // The mount and key item are turned off on a copy, since the build itself is shared and others
  // may read it.
  auto copy = std::make_shared<CharacterStructureBuildData_SO>(*build);
  copy->ACTIVATE_MOUNT = false;
  copy->ACTIVATE_KEYITEM = false;
  character->SetUp(copy, parts);
  if (!character_animator && character->body) character_animator = character->body->my_animator;
}

void Item3DDisplayWidget::ShowHeroine(bool show) {
  if (!heroine_) return;
  heroine_->gameObject().SetActive(show);
  // She looks as the player's Lumi starts the level.
  if (show) DressHeroine();
}

void Item3DDisplayWidget::ShowBoyfriend(bool show) {
  if (boyfriendCharacterStructureWidget) boyfriendCharacterStructureWidget->gameObject().SetActive(show);
}

void Item3DDisplayWidget::SetUp(const StoreItemMetaData_SO& item) {
  // Hiding both first leaves the stage empty for categories without a case below.
  ShowHeroine(false);
  ShowBoyfriend(false);
  showing_ = item.itemCategoryID;
  switch (item.itemCategoryID) {
    case ItemCategoryID::him:
      // Shown, he re-reads the boyfriend in use.
      ShowBoyfriend(true);
      if (boyfriendCharacterStructureWidget) boyfriendCharacterStructureWidget->Refresh();
      break;
    case ItemCategoryID::dance: {
      ShowHeroine(true);
      const int dance = LumiCharacterControllerWidget::GetDanceAnimInt(item.itemID);
      if (Animator* animator = character_animator.get()) {
        // The number goes in before the trigger, so the new dance is already chosen when the
        // trigger is raised.
        animator->SetInteger(kSelectedDanceParameter, dance);
        animator->SetTrigger(kDanceTrigger);
      }
      break;
    }
    default:
      break;
  }
}

void Item3DDisplayWidget::Tick() {
  Transform* holder = item_holder.get();
  if (!holder) return;
  const glm::vec3 step = rotation * world().time().FrameTime();
  // Multiplying on the right turns the holder about its own axes. Scaling by the frame time keeps
  // the speed even: 180 degrees a second over a 0.02 second frame is 3.6 degrees.
  holder->SetLocalRotation(holder->local_rotation() * glm::quat(glm::radians(step)));
}

GameObject* Item3DDisplayWidget::GetPlaceableAsset(ItemID item, Transform* parent) {
  const PlaceableWidgetsDataSet_SO* list = placeableWidgetsDataSet_SO.get();
  if (!list) return nullptr;
  for (const TemplateRef& model : list->placeableWidgets) {
    GameObject* original = world().content().Prototype(model.name);
    // The id is read from the shared prototype, so no copy is made until one matches.
    const PlaceableWidget* placeable = original ? original->GetComponent<PlaceableWidget>() : nullptr;
    if (placeable && placeable->itemID == item) return world().InstantiateTemplate(model.name, parent);
  }
  return nullptr;
}

// --------------------------------------------------------------- relay --

void RelayStoreSelectionDisplayWidget::SetUp(const StoreItemMetaData_SO& item) {
  if (storeItemMetaDataCallback) storeItemMetaDataCallback(item);
}

// ------------------------------------------------------- button inserts --

StoreItemButtonWidget* StoreButtonVisualInsertWidget::my_button() const { return my_button_.get(); }

void StoreButtonVisualInsertWidget::SetUp(StoreItemButtonWidget& button) {
  StopListening();
  my_button_ = &button;
  AttachAndLayout();
  // AttachAndLayout may have activated the insert and so run OnEnable; Listen then finds itself
  // already on this button and returns.
  if (IsActiveAndEnabled()) Listen();
}

void StoreButtonVisualInsertWidget::OnEnable() { Listen(); }
void StoreButtonVisualInsertWidget::OnDisable() { StopListening(); }

void StoreButtonVisualInsertWidget::Listen() {
  StoreItemButtonWidget* button = my_button_.get();
  if (!button || listening_to_.get() == button) return;
  StopListening();
  // The callback checks its Ref, so a change reported after the insert is gone does nothing.
  listener_ = button->ButtonStateChangedCallback.Add([self = Ref<StoreButtonVisualInsertWidget>(this)] {
    if (self) self->ReactToButtonState();
  });
  listening_to_ = button;
}

void StoreButtonVisualInsertWidget::StopListening() {
  // With the button already gone there is nothing to remove the listener from, and only the
  // insert's own state is cleared.
  if (StoreItemButtonWidget* button = listening_to_.get(); button && listener_) {
    button->ButtonStateChangedCallback.Remove(listener_);
  }
  listener_ = 0;
  listening_to_ = nullptr;
}

void MeshVisualInsertWidget::AttachAndLayout() {
  StoreItemButtonWidget* button = my_button();
  if (!button) return;
  transform().SetParent(&button->transform(), false);
  transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  gameObject().SetActive(true);
  // The callback reports only later changes, so the first pose is taken here.
  ReactToButtonState();
}

void MeshVisualInsertWidget::ReactToButtonState() {
  const StoreItemButtonWidget* button = my_button();
  Transform* holder = internal_mesh_holder.get();
  if (!button || !holder) return;
  // A button without item data counts as not selected; a missing pose leaves the holder where it
  // was.
  const bool selected = button->meta_data && button->meta_data->selected;
  const Transform* pose = selected ? selected_positioning_transform.get() : unselected_positioning_transform.get();
  if (!pose) return;
  holder->SetLocalPose(pose->local_position(), pose->local_rotation(), pose->local_scale());
}

}  // namespace lumi
