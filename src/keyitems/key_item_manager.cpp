/*
 * Gives each ring kind of a level one prepared material and answers lookups by kind. The manager
 * publishes itself through the static instance when created, clones the reference material once
 * per kind, and withdraws the pointer when destroyed. Lookups are linear scans over Data in
 * authored order.
 */
#include "keyitems/key_item_manager.h"

#include <fmt/format.h>

#include <set>

#include "flow/level_instance_manager.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(KeyItemManager)

KeyItemManager* KeyItemManager::instance = nullptr;

void KeyItemManager::CheckContent(std::vector<std::string>& problems) const {
  std::set<KeyItemCollectableID> seen;
  for (const KeyItemCollectableData& kind : Data) {
    // The second member is false when the kind is already in the set, so a kind listed three times
    // gives two problems.
    if (!seen.insert(kind.keyItemCollectableID).second) {
      problems.push_back(fmt::format("the ring kind {} is listed twice in \"Data\": rings read only the first",
                                     EnumText(kind.keyItemCollectableID)));
    }
  }
}

void KeyItemManager::OnCreate() {
  instance = this;
  for (KeyItemCollectableData& kind : Data) {
    if (!reference_material) {
      Log::Once("key-item-manager-material",
                "KeyItemManager: no reference_material; the rings keep the look they were made with");
      break;
    }
    // Cloned first, so the tint lands on this kind's copy and not on the shared reference.
    kind.prepared_material = CloneAsset(*reference_material);
    kind.prepared_material->SetColor(kind.color);
  }
}

void KeyItemManager::OnDestroy() {
  // A newer manager may already have taken instance; its pointer must survive this one's end.
  if (instance == this) instance = nullptr;
}

const KeyItemCollectableData* KeyItemManager::GetMyData(KeyItemCollectableID id) const {
  for (const KeyItemCollectableData& kind : Data) {
    if (kind.keyItemCollectableID == id) return &kind;
  }
  return nullptr;
}

KeyItemID KeyItemManager::LevelKeyItemID() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level || !level->STARTING_characterStructureBuildData_SO) return KeyItemID::none;
  return level->STARTING_characterStructureBuildData_SO->key_item_id;
}

}  // namespace lumi
