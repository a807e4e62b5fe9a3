// Mounts the Lumi rides (an alpaca, a dragon, ...) and the little
// accessories they wear: hats, glasses, necklaces, shoes and a saddle,
// attached at named points and tinted with a named colour.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "character/mount_ids.h"
#include "character/standard_color.h"
#include "character/standard_color_data.h"
#include "persistence/mount_save_data.h"
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace lumi {

class Content;

// On the root of a mount part template ("mount_parts/alpaca_cowboi_hat"):
//   {"type": "MountPartWidget", "mountPartID": "alpaca_cowboi_hat",
//    "mountPartPlacementID": "hat_point", "visual_renderers": ["hat"],
//    "visual_holder": "hat"}
// Its type is the id's hundreds digit (1 hat, 2 glasses, 3 necklace,
// 4 shoes; the saddle's 8 and the outfit's 9 have no name), worked out
// when it is read.
class MountPartWidget : public Component {
  LUMI_COMPONENT(MountPartWidget)
 public:
  MountPartType mountPartType = MountPartType::none;
  MountPartID mountPartID = MountPartID::none;
  MountPartPlacementID mountPartPlacementID = MountPartPlacementID::none;
  std::vector<Ref<Renderer>> visual_renderers;
  Ref<Transform> visual_holder;

  template <class V>
  void Fields(V& v) {
    v("mountPartID", mountPartID, kFieldRequired);
    v("mountPartPlacementID", mountPartPlacementID, kFieldRequired);
    v("visual_renderers", visual_renderers);
    v("visual_holder", visual_holder);
    if constexpr (std::is_same_v<V, FieldReader>) mountPartType = TypeOf(mountPartID);
  }
  // Copies work their type out again.
  void OnCreate() override { mountPartType = TypeOf(mountPartID); }
  static MountPartType TypeOf(MountPartID id) { return static_cast<MountPartType>(int(id) / 100); }
};

// content/data/mount_parts_database.json: every mount part model, by
// template name. A look-up answers the first model with the id (so the
// raptor's monocle, sharing 203 with the turtle's, answers whichever is
// listed first).
//   {"type": "MountPartsDatabase_SO", "mount_parts": ["mount_parts/alpaca_cowboi_hat", ...]}
class MountPartsDatabase_SO final : public DataAsset {
  LUMI_DATA_ASSET(MountPartsDatabase_SO)
 public:
  std::vector<TemplateRef> mount_parts;
  template <class V>
  void Fields(V& v) {
    v("mount_parts", mount_parts);
  }
  // The never-live model of `id`, or null. A listed template that cannot be
  // made or has no part component is logged once and skipped.
  MountPartWidget* GetMountPart(Content& content, MountPartID id) const;
};

// One attachment point of a mount.
struct MountPartPlacementData {
  MountPartPlacementID mountPartPlacementID = MountPartPlacementID::none;
  Ref<Transform> placement_point;
  template <class V>
  void Fields(V& v) {
    v("mountPartPlacementID", mountPartPlacementID, kFieldRequired);
    v("placement_point", placement_point, kFieldRequired);
  }
};

// A mount, ready-made on the character (and copied into the home's pet
// enclosure).
//   "mountID": "alpaca", "my_animator": "model" (float "speed_blend"),
//   "rider_point": "model/body/saddle",  where the rider's body sits
//   "keep_vertical": false, "vertical_roation": [0, 0, 0]   hold the rider upright
//   "move_speed": 4          the runner's speed while it is ridden
//   "mountPartPlacementDatas": [{"mountPartPlacementID": "hat_point", "placement_point": "..."}],
//   "renderers": ["model/body", ...]   what the skin colour tints ("_SkinColor")
//   "mountPartsDatabase_SO": "mount_parts_database",
//   "standardColorData_SO": "standard_colors",
//   "my_skin_standardColor": "none"
class MountWidget : public Component {
  LUMI_COMPONENT(MountWidget)
 public:
  MountID mountID = MountID::none;
  Ref<Animator> my_animator;
  Ref<Transform> rider_point;
  bool keep_vertical = false;
  glm::vec3 vertical_roation{0.0f};
  float move_speed = 4.0f;
  std::vector<MountPartPlacementData> mountPartPlacementDatas;
  std::vector<Ref<Renderer>> renderers;
  Asset<MountPartsDatabase_SO> mountPartsDatabase_SO;
  Asset<StandardColorData_SO> standardColorData_SO;
  StandardColor my_skin_standardColor = StandardColor::none;

  template <class V>
  void Fields(V& v) {
    v("mountID", mountID, kFieldRequired);
    v("my_animator", my_animator);
    v("rider_point", rider_point, kFieldRequired);
    v("keep_vertical", keep_vertical);
    v("vertical_roation", vertical_roation);
    v("move_speed", move_speed, kSpeedRange);
    v("mountPartPlacementDatas", mountPartPlacementDatas);
    v("renderers", renderers);
    v("mountPartsDatabase_SO", mountPartsDatabase_SO);
    v("standardColorData_SO", standardColorData_SO);
    v("my_skin_standardColor", my_skin_standardColor);
  }
  static void Operations(OperationTable<MountWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateTick() override;

  // The gait: "speed_blend" on its animator.
  void SetSpeedBlend(float speed_blend);
  // Fires the animator trigger `anim`.
  virtual void SetAnimation(const std::string& anim);
  void SetMountState() {}
  // Holds the rider point at `vertical_roation` after every frame's poses,
  // while the mount is on.
  void InvokeKeepVertical();
  // A pick-up's mount parts, in order.
  void MountPartsItemWidgetCollected(const std::vector<const MountPartWidget*>& parts);
  // A saved look: its parts and its tint.
  void ApplyMountData(const MountData& mountData);
  // Takes every worn part off (they stay listed) and the tint.
  void ApplyBlankMountData();
  void SetMountPart(MountPartID mountPartID);
  void SetMountPart(const MountPartWidget* mountPartWidget_REFERENCE);
  void SetSkinColor(StandardColor color);
  void SetSkinColor(const Color& color);

  const std::vector<Ref<MountPartWidget>>& ACTIVE_mountPartWidgets() const { return active_parts_; }
  const MountData& applied_mount_data() const { return applied_mount_data_; }
  const Color& skin_color() const { return skin_color_; }

 private:
  void CollectMaterials();
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<Ref<MountPartWidget>> active_parts_;
  MountData applied_mount_data_;
  Color skin_color_ = Color::White();
  bool holding_vertical_ = false;
  bool materials_collected_ = false;
};

// The dragon: a mount whose animation hook is its own (it flaps as it goes).
class DragonMountWidget : public MountWidget {
  LUMI_COMPONENT(DragonMountWidget)
 public:
  void SetAnimation(const std::string& anim) override;
};

// A mount's required look in the pet-dressing levels.
//   {"type": "MountStructureBuildData_SO", "mount": "alpaca", "hat": "alpaca_cowboi_hat",
//    "glasses": ..., "necklace": ..., "shoes": ..., "extra": ..., "outfit": ...,
//    "skin_standardColor_id": "pink"}
class MountStructureBuildData_SO final : public DataAsset {
  LUMI_DATA_ASSET(MountStructureBuildData_SO)
 public:
  MountID mount = MountID::none;
  MountPartID hat = MountPartID::none;
  MountPartID glasses = MountPartID::none;
  MountPartID necklace = MountPartID::none;
  MountPartID shoes = MountPartID::none;
  MountPartID extra = MountPartID::none;
  MountPartID outfit = MountPartID::none;
  StandardColor skin_standardColor_id = StandardColor::none;

  template <class V>
  void Fields(V& v) {
    v("mount", mount);
    v("hat", hat);
    v("glasses", glasses);
    v("necklace", necklace);
    v("shoes", shoes);
    v("extra", extra);
    v("outfit", outfit);
    v("skin_standardColor_id", skin_standardColor_id);
  }
  // True when `id` is any of the six parts (so `none` is right whenever a
  // part is left empty).
  bool IsCorrect(MountPartID id) const;
  bool IsCorrect(StandardColor color) const { return color == skin_standardColor_id; }
};

}  // namespace lumi
