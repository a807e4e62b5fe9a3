/*
 * Keeps two looks for a body, its normal materials and a flash, and puts either on the renderers;
 * it also shapes the body by fatness. SetUp runs once, from OnEnable or the first flash, and fills
 * both material sets in step with `renderers`; until then the material setters find nothing to
 * change. Outfit and skin changes go into the normal set first and are shown from there, so a
 * flash that ends brings back the newest ones. The shape comes from a save record, read at set-up
 * and again on each broadcast until OnDestroy unsubscribes.
 */
#include "character/body_structure_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "character/body_scale.h"
#include "character/head_widget.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BodyStructureWidget)

SimpleCallback BodyStructureWidget::REFRESH_VISUAL_CALLBACK;

namespace {
constexpr float kFlashSeconds = 0.1f;
int SkinColorId() {
  static const int id = Material::PropertyId("_SkinColor");
  return id;
}

void CheckBones(const std::vector<Ref<Transform>>& bones, const char* name, std::size_t least,
                std::vector<std::string>& problems) {
  // The set bones are compared with the list's own length, so an unset entry fails even a list
  // that is long enough: four entries with one unset report "3 of 4".
  std::size_t set = std::count_if(bones.begin(), bones.end(), [](const Ref<Transform>& b) { return b.IsSet(); });
  if (bones.size() < least || set < bones.size()) {
    problems.push_back(
        fmt::format("\"{}\" needs at least {} bones, all set; it has {} of {}", name, least, set, bones.size()));
  }
}
}  // namespace

void BodyStructureWidget::CheckContent(std::vector<std::string>& problems) const {
  // The proportions code reaches index 3 of the spine and leg chains, hence four; it skips a
  // missing bone, which would then silently stop scaling or stretching.
  CheckBones(spine_bones, "spine_bones", 4, problems);
  CheckBones(legs_bone_chain_Left, "legs_bone_chain_Left", 4, problems);
  CheckBones(legs_bone_chain_Right, "legs_bone_chain_Right", 4, problems);
  CheckBones(hands_scaler_bone, "hands_scaler_bone", 2, problems);
  CheckBones(legs_scaler_bone, "legs_scaler_bone", 2, problems);
  CheckBones(arm_scaler_bone, "arm_scaler_bone", 2, problems);
  CheckBones(foots_scaler_bone, "foots_scaler_bone", 2, problems);
  if (!hip_bone || !neck_bone || !head_scaler_bone || !spine_1_scaler_bone) {
    problems.push_back("a body needs \"hip_bone\", \"neck_bone\", \"head_scaler_bone\" and \"spine_1_scaler_bone\"");
  }
  if (!skinnedMeshRenderer) {
    problems.push_back("a body needs its \"skinnedMeshRenderer\": the blend shape of fatness is on it");
  } else if (skinnedMeshRenderer->material_count() < 2) {
    problems.push_back("the body mesh needs two materials, [outfit, skin]");
  }
}

void BodyStructureWidget::OnEnable() {
  if (!set_up_) SetUp();
}

void BodyStructureWidget::OnDisable() {
  // A flash cut short by switching the body off must not stay on it.
  if (showing_indication_) ShowIndicationMaterials(false);
}

void BodyStructureWidget::OnDestroy() {
  // The callback captures `this` and its list is static, so it must be taken out before the body
  // goes; 0 means nothing was added.
  if (refresh_subscription_) REFRESH_VISUAL_CALLBACK.Remove(refresh_subscription_);
  refresh_subscription_ = 0;
}

void BodyStructureWidget::SetUp() {
  if (set_up_) return;
  set_up_ = true;
  refresh_subscription_ = REFRESH_VISUAL_CALLBACK.Add([this] { RefreshVisual(); });
  // Each body has its own flash material, so the Lumi's flash never
  // tints the rival's.
  impact_ = impact_material ? CloneAsset(*impact_material) : std::make_shared<Material>();
  normal_set_.clear();
  flash_set_.clear();
  for (const auto& renderer : renderers) {
    // A null renderer still gets an empty array, because the sets are matched to `renderers` by
    // index.
    std::vector<std::shared_ptr<Material>> normal;
    if (Renderer* r = renderer.get()) normal = r->materials();
    // Every slot shares the one flash material, so a single SetColor recolours the whole flash.
    flash_set_.emplace_back(normal.size(), impact_);
    normal_set_.push_back(std::move(normal));
  }
  RefreshVisual();
}

void BodyStructureWidget::RefreshVisual() {
  if (!use_global_character_save_data) {
    ApplyCharacterSaveData(&my_characterSaveData);
    return;
  }
  SaveDataManager* manager = SaveDataManager::saveDataManager;
  ApplyCharacterSaveData(manager ? &manager->save_data.characterSaveData : nullptr);
}

void BodyStructureWidget::ApplyCharacterSaveData(const CharacterSaveData* characterSaveData) {
  if (characterSaveData) SetFatness(characterSaveData->fatness_value);
}

void BodyStructureWidget::SetFatness(float fatness_between_0_and_1) {
  float f = std::isnan(fatness_between_0_and_1) ? 0.0f : fatness_between_0_and_1;
  fatness_ = f;
  if (PrimitiveRenderer* mesh = skinnedMeshRenderer.get()) mesh->SetBlendShapeWeight(kFatnessBlendShape, f * 100.0f);
  if (Transform* skirt = skirt_holder.get()) {
    float c = std::clamp(f, 0.0f, 1.0f);
    skirt->SetLocalPosition(kMaxFatnessSkirtOffset * c);
    SetFlooredLocalScale(*skirt, glm::mix(glm::vec3(1.0f), kMaxFatnessSkirtScale, c));
  }
}

void BodyStructureWidget::SetSkinColor(const Color& color) {
  Log::Write("SetSkinColor " + color.ToString());
  skin_color_ = color;
  // A material that declares no "_SkinColor" (an outfit) takes no tint.
  for (const auto& materials : normal_set_) {
    // The tint goes into the material objects themselves, so nothing is put on the renderers
    // again; during a flash it shows once the normal set returns.
    for (const auto& m : materials) {
      if (m && m->HasColor(SkinColorId())) m->SetColor(SkinColorId(), color);
    }
  }
}

void BodyStructureWidget::SetBodyOutfitMaterial(std::shared_ptr<Material> mat) {
  if (normal_set_.empty() || normal_set_[0].empty()) {
    Log::Once(
        fmt::format("body-outfit-slot:{}", InstanceId()),
        fmt::format("{}: the body mesh has no outfit material slot; the outfit is not shown", gameObject().Path()));
    return;
  }
  // Slot 0 of the first renderer takes the outfit, so `renderers` must start with the body mesh.
  // Showing the normal set also cuts a running flash short.
  normal_set_[0][0] = std::move(mat);
  ShowIndicationMaterials(false);
}

void BodyStructureWidget::SetBodySkinMaterial(std::shared_ptr<Material> mat) {
  if (normal_set_.empty() || normal_set_[0].size() < 2) {
    Log::Once(fmt::format("body-skin-slot:{}", InstanceId()),
              fmt::format("{}: the body mesh has no skin material slot; the skin is not changed", gameObject().Path()));
    return;
  }
  normal_set_[0][1] = std::move(mat);
  ShowIndicationMaterials(false);
}

void BodyStructureWidget::ShowIndicationMaterials(bool show) {
  showing_indication_ = show;
  for (std::size_t i = 0; i < renderers.size() && i < normal_set_.size(); ++i) {
    if (Renderer* r = renderers[i].get()) r->SetMaterials(show ? flash_set_[i] : normal_set_[i]);
  }
}

void BodyStructureWidget::FlashIndication(const Color& color) {
  if (!gameObject().active_in_hierarchy()) return;
  if (!set_up_) SetUp();
  impact_->SetColor(color);
  // The older routine must stop first, or its end would cut the new flash short: one started 0.06
  // s later would last only 0.04 s.
  StopRoutine(flash_routine_);
  flash_routine_ = StartRoutine(FlashRoutine());
}

Routine BodyStructureWidget::FlashRoutine() {
  ShowIndicationMaterials(true);
  co_await WaitSeconds(kFlashSeconds);
  ShowIndicationMaterials(false);
}

void BodyStructureWidget::GatherAllBonesAndFilter() {
  ALL_BONES.clear();
  Transform* filter = filter_bones_root.get();
  if (!filter) return;
  std::set<std::string, std::less<>> names;
  std::vector<const Transform*> stack{filter};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    names.insert(t->gameObject().name());
    for (int i = 0; i < t->ChildCount(); ++i) stack.push_back(t->Child(i));
  }
  std::vector<Transform*> walk{&transform()};
  while (!walk.empty()) {
    Transform* t = walk.back();
    walk.pop_back();
    if (names.count(t->gameObject().name())) ALL_BONES.emplace_back(t);
    // Children are pushed last to first so that they pop in sibling order, parents before
    // children. The name walk above needs no order, as it only fills a set.
    for (int i = t->ChildCount() - 1; i >= 0; --i) walk.push_back(t->Child(i));
  }
}

}  // namespace lumi
