// The key item rings of a level: which ring kinds the track uses, whether
// each one grows or shrinks the Lumi's key item, and the coloured look every
// ring of a kind is drawn with.
#pragma once

#include <memory>
#include <vector>

#include "character/standard_color.h"
#include "keyitems/key_item_ids.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/enum_table.h"
#include "platform/render/material.h"

namespace lumi {

// The ring kinds a track may place.
LUMI_ENUM(KeyItemCollectableID, type_zero = 0, type_one = 1, type_two = 2, type_three = 3)

// One ring kind, authored on the level's manager:
//   {"keyItemCollectableID": "type_zero", "IS_GOOD": true, "color": "#FFD23C",
//    "standardColor": "none"}        a designer's note; the rings never read it
struct KeyItemCollectableData {
  KeyItemCollectableID keyItemCollectableID = KeyItemCollectableID::type_zero;
  bool IS_GOOD = false;
  Color color = Color::White();
  StandardColor standardColor = StandardColor::none;
  // The reference material in this kind's colour, made when the level
  // opens; every ring of the kind shares it.
  std::shared_ptr<Material> prepared_material;

  template <class V>
  void Fields(V& v) {
    v("keyItemCollectableID", keyItemCollectableID);
    v("IS_GOOD", IS_GOOD);
    v("color", color);
    v("standardColor", standardColor);
  }
};

// One per key-item level, found by the level set-up. On creation it becomes
// `instance` and prepares each kind's material: a copy of
// `reference_material` in the kind's colour.
//   "reference_material": "materials/key_item_ring",
//   "use_reference_material_as_base": true,
//   "Data": [{"keyItemCollectableID": "type_zero", "IS_GOOD": true, "color": "#FFD23C"}, ...],
//   "KeyItemCollectableWidget_TEMPLATE": "track/key_item_ring"
//       the ring model the requirements panel shows
// A kind may be listed once: `lumi check` refuses a second entry, which the
// rings would never read.
class KeyItemManager : public Component {
  LUMI_COMPONENT(KeyItemManager)
 public:
  static KeyItemManager* instance;

  Asset<Material> reference_material;
  bool use_reference_material_as_base = true;
  std::vector<KeyItemCollectableData> Data;
  TemplateRef KeyItemCollectableWidget_TEMPLATE;

  template <class V>
  void Fields(V& v) {
    v("reference_material", reference_material);
    v("use_reference_material_as_base", use_reference_material_as_base);
    v("Data", Data);
    v("KeyItemCollectableWidget_TEMPLATE", KeyItemCollectableWidget_TEMPLATE);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // The first entry of that kind, or null: a track may hold a ring whose
  // kind the level forgot, and that ring is then skipped, never read.
  const KeyItemCollectableData* GetMyData(KeyItemCollectableID id) const;

  // The key item of the open level (its starting build's), or none.
  static KeyItemID LevelKeyItemID();

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace lumi
