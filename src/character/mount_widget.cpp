/*
 * Dresses and tints a mount. Part ids become models through the catalogue, and saved looks,
 * pick-ups and single ids end in the pointer form of SetMountPart, which hangs copies on the
 * mount's points and keeps the worn list. Colour names become a tint through the colour table and
 * are written to a list of skin materials. Holding the rider upright is a flag that enabling can
 * raise, disabling clears and LateTick reads.
 */
#include "character/mount_widget.h"

#include <fmt/format.h>

#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MountPartWidget)
LUMI_REGISTER_COMPONENT(MountWidget)
LUMI_REGISTER_COMPONENT(DragonMountWidget)
LUMI_REGISTER_DATA_ASSET(MountPartsDatabase_SO)
LUMI_REGISTER_DATA_ASSET(MountStructureBuildData_SO)

namespace {
int SkinColorId() {
  static const int id = Material::PropertyId("_SkinColor");
  return id;
}
}  // namespace

// --------------------------------------------------------- the catalogue --

MountPartWidget* MountPartsDatabase_SO::GetMountPart(Content& content, MountPartID id) const {
  for (const TemplateRef& name : mount_parts) {
    GameObject* model = content.Prototype(name.name);
    MountPartWidget* part = model ? model->GetComponent<MountPartWidget>() : nullptr;
    if (!part) {
      // The key carries the template name, so each broken entry is reported once however often
      // look-ups pass it.
      Log::Once(fmt::format("mount-part-model:{}", name.name),
                fmt::format("Mount part \"{}\" of {} is not a mount part model", name.name, asset_name()));
      continue;
    }
    if (part->mountPartID == id) return part;
  }
  return nullptr;
}

bool MountStructureBuildData_SO::IsCorrect(MountPartID id) const {
  return id == hat || id == glasses || id == necklace || id == shoes || id == extra || id == outfit;
}

// ---------------------------------------------------------------- mounts --

void MountWidget::Operations(OperationTable<MountWidget>& ops) {
  ops.Add("SetSpeedBlend", &MountWidget::SetSpeedBlend);
  // A pointer to a virtual member dispatches at call time, so this operation reaches the dragon's
  // override when called on a dragon.
  ops.Add("SetAnimation", static_cast<void (MountWidget::*)(const std::string&)>(&MountWidget::SetAnimation));
  ops.Add("ApplyBlankMountData", &MountWidget::ApplyBlankMountData);
}

void MountWidget::CheckContent(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < mountPartPlacementDatas.size(); ++i) {
    if (mountPartPlacementDatas[i].mountPartPlacementID == MountPartPlacementID::none) {
      problems.push_back(fmt::format("attachment point {} has no placement id", i));
    }
  }
}

// Clearing first lets this run again without duplicates. The flag goes up even when nothing is
// found, so later tints do not search again.
void MountWidget::CollectMaterials() {
  materials_collected_ = true;
  materials_.clear();
  for (const auto& renderer : renderers) {
    if (Renderer* r = renderer.get()) {
      for (auto& m : r->materials()) {
        if (m) materials_.push_back(m);
      }
    }
  }
}

// Applies the recorded colour name again, so a name set before the first frame is kept.
void MountWidget::OnFirstFrame() {
  CollectMaterials();
  SetSkinColor(my_skin_standardColor);
}

void MountWidget::OnEnable() {
  if (keep_vertical) InvokeKeepVertical();
}

void MountWidget::OnDisable() {
  StopAllRoutines();
  holding_vertical_ = false;
}

void MountWidget::InvokeKeepVertical() { holding_vertical_ = true; }

void MountWidget::LateTick() {
  // The rider sits upright whatever the mount's body does (a rolling
  // snowball, a banking dragon): after this frame's poses.
  if (!holding_vertical_) return;
  if (Transform* point = rider_point.get()) point->SetRotation(EulerDegrees(vertical_roation));
}

void MountWidget::SetSpeedBlend(float speed_blend) {
  if (Animator* animator = my_animator.get()) animator->SetFloat("speed_blend", speed_blend);
}

void MountWidget::SetAnimation(const std::string& anim) {
  if (Animator* animator = my_animator.get()) animator->SetTrigger(anim);
}

void DragonMountWidget::SetAnimation(const std::string& anim) {
  // The dragon's controller has its own flight states under the same
  // trigger names.
  if (Animator* animator = my_animator.get()) animator->SetTrigger(anim);
}

void MountWidget::MountPartsItemWidgetCollected(const std::vector<const MountPartWidget*>& parts) {
  for (const MountPartWidget* part : parts) SetMountPart(part);
}

// A missing database and an unknown id both give a null model, which leaves the worn parts
// untouched.
void MountWidget::SetMountPart(MountPartID mountPartID) {
  Log::Info("<color=pink>SetMountPart -> {}</color>", EnumText(mountPartID));
  MountPartsDatabase_SO* database = mountPartsDatabase_SO.get();
  SetMountPart(database ? database->GetMountPart(world().content(), mountPartID) : nullptr);
}

void MountWidget::SetMountPart(const MountPartWidget* model) {
  if (!model) {
    Log::Write("SetMountPart NULL");
    return;
  }
  Log::Info("SetMountPart {}", model->gameObject().name());
  // Only the first worn part of the type is looked at: a hat replaces the
  // hat wherever it sits, a shoe only the shoe on the same foot.
  for (auto it = active_parts_.begin(); it != active_parts_.end(); ++it) {
    MountPartWidget* worn = it->get();
    // Types compare as plain numbers: the saddle's 801 / 100 = 8 matches only another part in the
    // 800s, though 8 has no name.
    if (!worn || worn->mountPartType != model->mountPartType) continue;
    if (model->mountPartType != MountPartType::shoes || worn->mountPartPlacementID == model->mountPartPlacementID) {
      worn->gameObject().SetActive(false);
      // Erasing invalidates the iterator; the break below leaves the loop before it is used again.
      active_parts_.erase(it);
    }
    break;
  }
  // There is no stop at the first match: every point with the part's placement id gets its own
  // copy.
  for (const MountPartPlacementData& placement : mountPartPlacementDatas) {
    if (placement.mountPartPlacementID != model->mountPartPlacementID) continue;
    Transform* point = placement.placement_point.get();
    if (!point) continue;
    GameObject* copy = world().Instantiate(model->gameObject(), point);
    if (!copy) continue;
    // An identity local pose puts the copy exactly on its point, so the point alone decides
    // position, turn and size.
    copy->transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
    copy->SetActive(true);
    // The list holds the copy's widget, not the model's, so taking a part off never switches off
    // the catalogue's model.
    if (auto* part = copy->GetComponent<MountPartWidget>()) active_parts_.emplace_back(part);
  }
}

// Parts go on over what is worn: types the saved look does not mention stay as they are.
void MountWidget::ApplyMountData(const MountData& mountData) {
  applied_mount_data_ = mountData;
  for (MountPartID id : mountData.mountPartIDs) SetMountPart(id);
  Log::Info("ApplyMountData mountData.standardColor {}", EnumText(mountData.standardColor));
  SetSkinColor(mountData.standardColor);
}

void MountWidget::ApplyBlankMountData() {
  for (const auto& part : active_parts_) {
    if (part) part->gameObject().SetActive(false);
  }
  // `none` is looked up like other names: without a row of its own it gives the table's
  // null_color.
  SetSkinColor(StandardColor::none);
}

void MountWidget::SetSkinColor(StandardColor color) {
  Log::Info("SetSkinColor {}", EnumText(color));
  // Recorded before the table check, so the name is kept even when no tint can be applied.
  my_skin_standardColor = color;
  StandardColorData_SO* table = standardColorData_SO.get();
  if (!table) {
    Log::Once(fmt::format("mount-colors:{}", InstanceId()),
              fmt::format("{}: the mount has no colour table; its tint stays as it is", gameObject().Path()));
    return;
  }
  SetSkinColor(table->GetColor(color));
}

void MountWidget::SetSkinColor(const Color& color) {
  // A tint may arrive before the first frame has gathered the materials.
  if (!materials_collected_) CollectMaterials();
  skin_color_ = color;
  for (const auto& m : materials_) m->SetColor(SkinColorId(), color);
}

}  // namespace lumi
