/*
 * Builds the picture of the required look that the level's panel shows. OnCreate makes a texture,
 * points the camera and the panel's image at it and places a display character on the turntable.
 * SetUpRoutine then copies the level's required build, dresses the character or shows a mount or
 * key item according to the game mode, frames the result and may start it turning.
 * `visual_renderers` links these steps: the set-up methods fill it and FrameVisuals measures it.
 * SetNormalRequirementRotation ends the show by turning the model to a fixed angle and freezing
 * the camera.
 */
#include "levelend/lumi_requirements_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "character/body_part_kinds.h"
#include "character/head_widget.h"
#include "flow/level_instance_manager.h"
#include "keyitems/key_item_manager.h"
#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LumiRequirementsWidget)

LumiRequirementsWidget* LumiRequirementsWidget::instance = nullptr;

namespace {

constexpr double kBuildCopyDelay = 0.1;
constexpr double kFramingSeconds = 0.1;
constexpr float kTurnDegreesPerSecond = 180.0f;
constexpr double kFaceForwardSeconds = 0.5;
constexpr double kCameraRestDelay = 2.0;

float Smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

glm::quat Euler(float x, float y, float z) { return glm::quat(glm::radians(glm::vec3(x, y, z))); }

}  // namespace

void LumiRequirementsWidget::Operations(OperationTable<LumiRequirementsWidget>& ops) {
  ops.Add("SetNormalRequirementRotation", &LumiRequirementsWidget::SetNormalRequirementRotation);
}

void LumiRequirementsWidget::CheckContent(std::vector<std::string>& problems) const {
  // Both limits belong to the allowed range: 16 and 2048 pass, 15 and 2049 are reported.
  if (picture_size < 16 || picture_size > 2048) {
    problems.push_back(fmt::format("\"picture_size\" is between 16 and 2048 pixels, not {}", picture_size));
  }
  if (CHARCATER_TEMPLATE.empty()) problems.push_back("\"CHARCATER_TEMPLATE\" names the character the model copies");
}

void LumiRequirementsWidget::OnCreate() {
  instance = this;
  // The lower limit is applied here as well, so a size of 0 or below still gives a 16 by 16
  // texture. Width and height are equal, which FrameVisuals relies on.
  picture_ = std::make_shared<RenderTexture>(std::max(16, picture_size), std::max(16, picture_size));
  if (Camera* camera = my_camera.get()) {
    camera->target_texture = picture_;
    // Only the screen shows the picture: headless runs draw none.
    camera->draw_with_screen = true;
  }
  // The image gets the same texture the camera draws into, so it has to be created before this
  // call.
  ConnectPicture();

  Transform* turntable = rotation_holder.get();
  // Made as a child of the turntable, so turning `rotation_holder` turns the model with it.
  GameObject* model = turntable ? world().InstantiateTemplate(CHARCATER_TEMPLATE.name, turntable) : nullptr;
  CharacterStructureWidget* character = model ? model->GetComponent<CharacterStructureWidget>() : nullptr;
  if (!character) {
    Log::Write(fmt::format("LumiRequirementsWidget: \"{}\" is not a character to show; the panel shows no model",
                           CHARCATER_TEMPLATE.name));
    return;
  }
  // Drops the placement the template brought along, so the model stands at the turntable's centre.
  // The quaternion lists w first, so (1, 0, 0, 0) is no rotation.
  model->transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  character->IS_ACTIVE_PLAYABLE_CHARACTER = false;
  // A display figure: no body the track's triggers could take for the Lumi.
  std::vector<Collider*> colliders;
  model->GetComponentsInChildren<Collider>(colliders, true);
  for (Collider* c : colliders) c->SetEnabled(false);
  characterStructureWidget = character;
}

// Clears `instance` only if a later panel has not replaced it.
void LumiRequirementsWidget::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LumiRequirementsWidget::ConnectPicture() {
  if (Image* image = requirements_image.get()) image->SetPicture(picture_);
}

void LumiRequirementsWidget::OnFirstFrame() { StartRoutine(SetUpRoutine()); }

// Runs once, spread over several frames, and its order matters: build copy, models, facing,
// framing, turning, then the final camera adjustment. The early returns leave out everything after
// them.
Routine LumiRequirementsWidget::SetUpRoutine() {
  if (CharacterStructureWidget* model = characterStructureWidget.get()) model->IS_ACTIVE_PLAYABLE_CHARACTER = false;
  SetEnabled(false);
  co_await NextFrame();

  LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level || !level->REQUIREMENTS_characterStructureBuildData_SO) {
    Log::Write("LumiRequirementsWidget: no level with a required build; the panel shows no model");
    co_return;
  }
  direct_lumi_character_controller_reference = LumiCharacterControllerWidget::instance;
  // A copy of its own, because the flags set below would otherwise change the level's required
  // build.
  auto copy = std::make_shared<CharacterStructureBuildData_SO>(*level->REQUIREMENTS_characterStructureBuildData_SO);
  copy->ACTIVATE_MOUNT = false;
  copy->key_item_id = level->KEY_ITEM_OVERRIDE;
  // The member and `copy` share one object, so the ACTIVATE_KEYITEM changes made further down
  // still reach SetUpCharacter.
  characterStructureBuildData_SO = copy;
  co_await WaitSeconds(kBuildCopyDelay);

  SetEnabled(true);
  set_ortho_size = true;
  // The default for every mode; the key item mode replaces it when the character really holds an
  // item.
  thing_to_turn_ = rotation_holder;
  CharacterStructureWidget* model = characterStructureWidget.get();
  switch (level->gameMode) {
    case GameMode::dress_your_pet:
      copy->ACTIVATE_KEYITEM = false;
      // Has to come before the character is hidden, since the mount is looked up on her. On
      // failure the routine ends here and she stays as she was, with no framing or turning.
      if (!SetUpMount()) co_return;
      if (model) model->gameObject().SetActive(false);
      break;
    case GameMode::key_item:
      copy->ACTIVATE_KEYITEM = true;
      SetUpCharacter();
      co_await NextFrame();
      if (model) {
        if (KeyItemWidget* item = model->active_key_item()) {
          item->SetCurrentProgress(0.5f);
          // The item itself turns instead of the turntable, so the character and the shown ring
          // keep still.
          thing_to_turn_ = &item->transform();
        }
      }
      // Comes after SetUpCharacter, which clears `visual_renderers`; the other way round the ring
      // would be lost from the framing.
      SetUpKeyItem();
      break;
    case GameMode::quillora:
      copy->ACTIVATE_KEYITEM = false;
      SetUpCharacter();
      break;
  }

  const LumiCharacterControllerWidget* runner = direct_lumi_character_controller_reference.get();
  // Zero counts as reversed here. With no runner the panel keeps its authored facing.
  if (runner && runner->controls_horizontal_dir <= 0.0f) {
    // The level runs the other way round: the model faces the other way too.
    transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));
  }
  // Waits until framing is done: it measures world bounds, which would change with each step of
  // the turn.
  co_await StartRoutine(FramingRoutine());
  if (level->rotate_character_requirements_model && thing_to_turn_) {
    // The handle is kept so that SetNormalRequirementRotation can stop the turning.
    rotation_routine = StartRoutine(ConstantTurnRoutine(thing_to_turn_));
  }
  if (Camera* camera = my_camera.get()) {
    glm::vec3 p = camera->transform().local_position();
    // Framing moved the camera to the centre of the box; this puts it back on the panel's axis
    // sideways and keeps the framed height and distance. A dragon also gets a fixed height and
    // size in place of the framed ones.
    p.x = 0.0f;
    if (level->gameMode == GameMode::dress_your_pet && copy->mount == MountID::dragon) {
      p = {0.0f, 0.29f, p.z};
      camera->orthographic_size = 2.44f;
    }
    camera->transform().SetLocalPosition(p);
  }
}

void LumiRequirementsWidget::SetUpCharacter() {
  CharacterStructureWidget* model = characterStructureWidget.get();
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!model || !level) return;
  // A part that cannot be dressed leaves the goal model as far as it got;
  // the framing goes on.
  GuardedCallReporting(
      [&] {
        Log::Write("LumiRequirementsWidget -> characterStructureWidget.SetUp");
        model->SetUp(characterStructureBuildData_SO, level->BODY_PARTS_DATABASE);
        // Reached only if SetUp did not throw. Parts are then gathered piece by piece, and just
        // what is listed here or added by AddRenderersBelow counts for the framing.
        visual_renderers.clear();
        if (BodyStructureWidget* rig = model->body.get()) {
          std::vector<Renderer*> body;
          rig->gameObject().GetComponentsInChildren<Renderer>(body, false);
          for (Renderer* r : body) visual_renderers.emplace_back(r);
        }
        // Only the face counts for the head; hair, hat and helmet are added separately below, when
        // worn.
        if (HeadWidget* head = model->active_head_widget(); head && head->face_renderer) {
          visual_renderers.push_back(head->face_renderer);
        }
        if (HairWidget* hair = model->active_hair_widget()) {
          for (const Ref<Renderer>& r : hair->hair_renderers) visual_renderers.push_back(r);
        }
        if (HatWidget* hat = model->active_hat_widget()) {
          for (const Ref<Renderer>& r : hat->hat_renderers) visual_renderers.push_back(r);
        }
        if (HelmetWidget* helmet = model->active_helmet_widget()) {
          std::vector<Renderer*> below;
          helmet->gameObject().GetComponentsInChildren<Renderer>(below, false);
          for (Renderer* r : below) visual_renderers.emplace_back(r);
        }
        // Capes and tails hang still here (nothing of them springs on this rig).
        model->SetAnimation("requirements_image_pose");
      },
      [](std::string_view what) { Log::Error("LumiRequirements SetUpCharacter ERROR {0}", what); });
}

// Shows the pet alone, as a copy of the character's own mount. False tells SetUpRoutine that there
// is nothing to frame.
bool LumiRequirementsWidget::SetUpMount() {
  CharacterStructureWidget* model = characterStructureWidget.get();
  const MountID wanted = characterStructureBuildData_SO ? characterStructureBuildData_SO->mount : MountID::none;
  MountWidget* original = model ? model->GetMountWidgetReference(wanted) : nullptr;
  if (!original) {
    Log::Write(fmt::format("LumiRequirementsWidget: the character has no mount \"{}\" to show the required pet on",
                           EnumText(wanted)));
    return false;
  }
  // Placed beside the character and not below her, because SetUpRoutine deactivates her next and a
  // child would vanish too.
  GameObject* copy = world().Instantiate(original->gameObject(), model->transform().parent());
  if (!copy) return false;
  copy->SetActive(true);
  // Turned 45 degrees to the side; the scale is the copy's own, so mounts keep their size.
  copy->transform().SetLocalPose(glm::vec3(0.0f), Euler(0.0f, 45.0f, 0.0f), copy->transform().local_scale());
  mount_model = copy->GetComponent<MountWidget>();
  AddRenderersBelow(*copy);
  return true;
}

void LumiRequirementsWidget::SetUpKeyItem() {
  const KeyItemManager* manager = KeyItemManager::instance;
  CharacterStructureWidget* model = characterStructureWidget.get();
  if (!manager || manager->KeyItemCollectableWidget_TEMPLATE.empty() || !model) return;
  // A sibling of the character under the turntable, at a fixed spot 0.6 up and 1 along z.
  GameObject* item =
      world().InstantiateTemplate(manager->KeyItemCollectableWidget_TEMPLATE.name, model->transform().parent());
  if (!item) return;
  item->SetActive(true);
  item->transform().SetLocalPosition({0.0f, 0.6f, 1.0f});
  // A shown ring, not one on the track: nothing may collect it.
  std::vector<Collider*> colliders;
  item->GetComponentsInChildren<Collider>(colliders, true);
  for (Collider* c : colliders) c->SetEnabled(false);
  AddRenderersBelow(*item);
}

void LumiRequirementsWidget::AddRenderersBelow(GameObject& object) {
  std::vector<Renderer*> below;
  object.GetComponentsInChildren<Renderer>(below, false);
  for (Renderer* r : below) visual_renderers.emplace_back(r);
}

Routine LumiRequirementsWidget::FramingRoutine() {
  const double start = world().time().GameClock();
  // The body runs before the test, so at least one framing happens even if a single frame lasts
  // longer than 0.1 s. Each pass replaces the last; at 60 frames a second there are about six.
  do {
    FrameVisuals();
    co_await NextFrame();
  } while (world().time().GameClock() - start < kFramingSeconds);
}

void LumiRequirementsWidget::FrameVisuals() {
  Bounds box;
  for (const Ref<Renderer>& r : visual_renderers) {
    // Destroyed or switched-off renderers are left out, so parts nobody sees do not widen the
    // picture.
    if (!r || !r->IsActiveAndEnabled()) continue;
    const Bounds b = r->WorldBounds();
    if (!b.empty) box.Encapsulate(b);
  }
  Camera* camera = my_camera.get();
  if (box.empty || !camera) return;  // nothing to frame: the authored view stands
  const glm::vec3 centre = box.center();
  if (_max) _max->SetPosition(box.max);
  if (_min) _min->SetPosition(box.min);
  // Centred on the box in x and y, but z is measured from the panel, so the depth of the model
  // does not move the camera.
  camera->transform().SetPosition({centre.x, centre.y, transform().Position().z - 4.0f});
  if (set_ortho_size) {
    const glm::vec3 half = box.extents();
    // The size is half the picture's height, and the square picture is as wide as it is high, so
    // the larger half extent fits both ways. Half extents of 0.5 across and 1.2 up give 1.3, with
    // 0.1 as margin.
    camera->orthographic_size = std::max(half.y, half.x) + 0.1f;
  }
}

Routine LumiRequirementsWidget::ConstantTurnRoutine(Ref<Transform> thing) {
  // A zero axis cannot be normalised without dividing by zero, so it falls back to the upright
  // one.
  const glm::vec3 axis = glm::length(rot_axis) > 0.0f ? glm::normalize(rot_axis) : glm::vec3(0, 1, 0);
  for (;;) {
    Transform* t = thing.get();
    if (!t) co_return;
    // Scaled by the frame time, so the speed does not depend on the frame rate: 3 degrees in a
    // sixtieth of a second, a full turn in 2 s.
    const float degrees = kTurnDegreesPerSecond * world().time().FrameTime();
    // Multiplying on the right turns the thing about its own axis, whatever tilt it already has.
    t->SetLocalRotation(t->local_rotation() * glm::angleAxis(glm::radians(degrees), axis));
    co_await NextFrame();
  }
}

void LumiRequirementsWidget::SetNormalRequirementRotation() {
  // Stopped first, or both routines would write the turntable's rotation in the same frames.
  StopRoutine(rotation_routine);
  StartRoutine(NormalRotationRoutine());
}

Routine LumiRequirementsWidget::NormalRotationRoutine() {
  Transform* turntable = rotation_holder.get();
  if (turntable) {
    const glm::quat from = turntable->Rotation();
    const glm::quat to = Euler(0.0f, 180.0f, 0.0f);
    const double start = world().time().GameClock();
    for (;;) {
      const float t = float((world().time().GameClock() - start) / kFaceForwardSeconds);
      // Starts from wherever the turning stopped and reaches the target exactly, because
      // Smoothstep clamps a t above 1. The holder is looked up again each frame in case it has
      // gone.
      if (Transform* holder = rotation_holder.get()) holder->SetRotation(glm::slerp(from, to, Smoothstep(t)));
      if (t >= 1.0f) break;
      co_await NextFrame();
    }
  }
  // Applies without a turntable too, so the camera always gets this time before it freezes.
  co_await WaitSeconds(kCameraRestDelay);
  // The camera stops: the panel keeps its last picture (drawn once more if
  // nothing has drawn it yet, as when a picture of the screen is first
  // taken later).
  if (Camera* camera = my_camera.get()) camera->freeze_picture = true;
  // Nobody sees the model move from now on: it stops posing.
  if (CharacterStructureWidget* model = characterStructureWidget.get()) model->SetUnseen(true);
  SetEnabled(false);
}

}  // namespace lumi
