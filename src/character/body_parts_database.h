// The body parts catalogue: which part model answers a slot and an id. The
// character copies the answered model when it puts a part on; a level works
// on its own copy that lists only the parts it can need.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/body_part_ids.h"
#include "platform/data_asset.h"
#include "platform/render/material.h"

namespace lumi {

class BodyPartWidget;
class Content;

// The slot a part id's block of a hundred belongs to (1xx hair, 6xx outfits,
// 16xx cover-ups ...); `none` for `none` and numbers outside every block.
BodyPartType BodyPartTypeOfBlock(BodyPartID id);
// Whether part `id` can be worn in slot `type`: its own block's slot, and
// for the outfit slot also a cover-up, which is worn as an outfit.
bool FitsSlot(BodyPartType type, BodyPartID id);

// One group of part models of one slot. A model is the template
// "parts/<type>/<id>" (the collection's type and the listed id, by name);
// its root carries a part component with that type and id.
//   {"type": "hair", "parts": ["bun_hair", "elsa_hair"]}
class BodyPartsCollection {
 public:
  BodyPartType type = BodyPartType::none;
  std::vector<BodyPartID> parts;

  template <class V>
  void Fields(V& v) {
    v("type", type, kFieldRequired);
    v("parts", parts);
  }

  // Whether `id` is one of this collection's models.
  bool Lists(BodyPartID id) const;
  // The model for `id`: the part component on the never-live original of
  // its template, or null. A listed id whose template is missing, has no
  // part component or calls itself another part is logged once and
  // answers nothing.
  BodyPartWidget* GetBodyPart(Content& content, BodyPartID id) const;
  // "parts/outfit/mud_coverup": the template of a model of this collection.
  std::string ModelName(BodyPartID id) const;
};

// A line from the tool that inserts new ids into the id list, kept with the
// catalogue. Only the parsing belongs to the game:
//   {"raw_text": "//<HAT_INSERT> 800"}
// gives type `hat`, marker "//<HAT_INSERT>" and starting index 800.
struct BodyPartCreationData {
  std::string raw_text;
  BodyPartType bodyPartType = BodyPartType::none;
  std::string id_entry_insert_markup;
  int category_starting_index = -1;

  template <class V>
  void Fields(V& v) {
    v("raw_text", raw_text);
    v("bodyPartType", bodyPartType);
    v("id_entry_insert_markup", id_entry_insert_markup);
    v("category_starting_index", category_starting_index);
  }

  // Derives the marker, starting index and type from `raw_text`. False when
  // the text has no second word or it is not a whole number (the marker is
  // still taken); an empty text is left alone and is fine.
  bool Parse();
};

// content/data/body_parts_database.json:
//   {"type": "BodyPartsDatabase_SO",
//    "blank_skin_material": "materials/lumi_skin",   the body's skin when an
//                                                    outfit brings none
//    "collections": [{"type": "hair", "parts": [...]}, ...],
//    "bodyPartCreationDatas": [{"raw_text": "//<HAT_INSERT> 800"}]}
// One collection per slot is the rule designers keep; when two share a
// slot only the first is ever searched. The cover-ups are worn as outfits,
// so "mud_coverup" and "goo_coverup" sit in the outfit collection (their
// templates are "parts/outfit/mud_coverup" and "parts/outfit/goo_coverup").
//
// A template listed here but not (yet) in content/templates/ is found out
// when it is looked up, logged once, and answers nothing; the content tests
// check that every listed model exists and says what it is.
class BodyPartsDatabase_SO final : public DataAsset {
  LUMI_DATA_ASSET(BodyPartsDatabase_SO)
 public:
  Asset<Material> blank_skin_material;
  std::vector<BodyPartsCollection> collections;
  std::vector<BodyPartCreationData> bodyPartCreationDatas;

  template <class V>
  void Fields(V& v) {
    v("blank_skin_material", blank_skin_material);
    v("collections", collections);
    v("bodyPartCreationDatas", bodyPartCreationDatas);
  }

  // A level's own catalogue: a copy of this one whose collections are the
  // level's (only the parts it can need). This one is left as it is.
  std::shared_ptr<BodyPartsDatabase_SO> CopyWithCollections(std::vector<BodyPartsCollection> level_collections) const;

  // The first collection of `type`, which alone answers for that slot.
  const BodyPartsCollection* FindCollection(BodyPartType type) const;
  BodyPartsCollection* FindCollection(BodyPartType type);
  // The model of `id` in the first collection of `type`, or null (also when
  // a later collection of the type has it). Not an error: callers decide.
  BodyPartWidget* GetBodyPart(Content& content, BodyPartType type, BodyPartID id) const;
  // Whether the first collection of `type` lists `id`.
  bool HasBodyPart(BodyPartType type, BodyPartID id) const;
  // Adds a model to the first collection of its type: false when that
  // collection has it already, and false with "No Such Catefory found
  // {type}" when the catalogue has no collection of the type.
  bool AddToCollection(const BodyPartWidget& part);
  bool AddToCollection(BodyPartType type, BodyPartID id);
  // The first creation record of `type`, or null.
  const BodyPartCreationData* GetBodyPartCreationData(BodyPartType type) const;
  // Content rules: a collection lists only parts of its slot (cover-ups may
  // sit with the outfits), none twice, and no slot has a second collection
  // (it would never be searched).
  void CheckContent(std::vector<std::string>& problems) const override;

  // What the authoring tool runs after every edit (never in play): parses
  // every creation record. False when a record's text is malformed.
  bool OnValidate();
};

}  // namespace lumi
