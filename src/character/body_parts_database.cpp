/*
 * Finds the model for a part by its slot and id, and checks the lists that name those parts. The
 * catalogue holds only ids, grouped in one collection per slot; a lookup picks the collection,
 * confirms the id is listed, builds a template name from both and fetches the prototype. The model
 * must then declare the same slot and id before it is handed out. Creation records are separate:
 * OnValidate parses their raw text into a marker, a starting index and a slot.
 */
#include "character/body_parts_database.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "character/body_part_widget.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(BodyPartsDatabase_SO)

BodyPartType BodyPartTypeOfBlock(BodyPartID id) {
  // Indexed by the id's hundreds, not by the slot's enum value, so the order must follow the id
  // blocks. santa_hat is 803, block 8, which is hat here, while the enum value 8 means outfit.
  static constexpr BodyPartType kBlocks[] = {
      BodyPartType::none,  BodyPartType::hair,    BodyPartType::head,     BodyPartType::torso, BodyPartType::lower_body,
      BodyPartType::wings, BodyPartType::outfit,  BodyPartType::skirt,    BodyPartType::hat,   BodyPartType::gloves,
      BodyPartType::tail,  BodyPartType::helmet,  BodyPartType::cape,     BodyPartType::shoes, BodyPartType::glasses,
      BodyPartType::smell, BodyPartType::coverup, BodyPartType::body_hair};
  int block = static_cast<int>(id) / 100;
  // The sign is tested too because a negative id such as -150 would give block -1 and read before
  // the table. Ids 1 to 99 land in block 0, which is none.
  if (static_cast<int>(id) <= 0 || block >= int(std::size(kBlocks))) return BodyPartType::none;
  return kBlocks[block];
}

bool FitsSlot(BodyPartType type, BodyPartID id) {
  BodyPartType own = BodyPartTypeOfBlock(id);
  // The exception runs one way: mud_coverup (1601) fits both the coverup and the outfit slot, but
  // an outfit id does not fit coverup.
  return own == type || (type == BodyPartType::outfit && own == BodyPartType::coverup);
}

// ------------------------------------------------------------ collection --

bool BodyPartsCollection::Lists(BodyPartID id) const {
  for (BodyPartID listed : parts) {
    if (listed == id) return true;
  }
  return false;
}

std::string BodyPartsCollection::ModelName(BodyPartID id) const {
  // The folder comes from the collection's slot, not from the id's block, so mud_coverup in the
  // outfit collection is "parts/outfit/mud_coverup".
  return fmt::format("parts/{}/{}", EnumText(type), EnumText(id));
}

BodyPartWidget* BodyPartsCollection::GetBodyPart(Content& content, BodyPartID id) const {
  // An unlisted id is an ordinary miss and returns null silently. A listed id whose model fails is
  // a content mistake, logged under a key made from the model's name.
  if (!Lists(id)) return nullptr;
  std::string name = ModelName(id);
  GameObject* model = content.HasTemplate(name) ? content.Prototype(name) : nullptr;
  if (!model) {
    Log::Once("body_part_model:" + name, fmt::format("Body part model \"{}\" is listed but cannot be made", name));
    return nullptr;
  }
  auto* part = model->GetComponent<BodyPartWidget>();
  if (!part) {
    Log::Once("body_part_model:" + name, fmt::format("Body part model \"{}\" has no part component", name));
    return nullptr;
  }
  if (part->bodyPartType != type || part->bodyPartID != id) {
    // A model that says it is something else would put the wrong thing in
    // the slot and record the wrong id in the character's working build.
    Log::Once("body_part_model:" + name, fmt::format("Body part model \"{}\" says it is {}:{}", name,
                                                     EnumText(part->bodyPartType), EnumText(part->bodyPartID)));
    return nullptr;
  }
  return part;
}

// -------------------------------------------------------- creation data --

bool BodyPartCreationData::Parse() {
  // An empty record counts as parsed and leaves the fields untouched.
  if (raw_text.empty()) return true;
  std::string_view text = raw_text;
  std::size_t space = text.find(' ');
  id_entry_insert_markup = std::string(text.substr(0, space));
  if (space == std::string_view::npos) return false;
  std::string_view second = text.substr(space + 1);
  // Anything after a second space is ignored.
  second = second.substr(0, second.find(' '));
  int index = 0;
  auto [end, ec] = std::from_chars(second.data(), second.data() + second.size(), index);
  // from_chars stops at the first character it can't use, so the end check is what rejects "80x".
  // An index too large for an int fails through ec.
  if (second.empty() || ec != std::errc() || end != second.data() + second.size()) return false;
  category_starting_index = index;

  std::string_view marker = id_entry_insert_markup;
  // Cutting at the suffix leaves the part that names the slot. "//<HAT_INSERT>" becomes "//<HAT",
  // which equals the upper-cased candidate built from the entry hat.
  marker = marker.substr(0, marker.find("_INSERT>"));
  for (const EnumTable::Entry& entry : EnumTableOf<BodyPartType>().entries()) {
    std::string candidate = "//<" + entry.name;
    for (char& c : candidate) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (candidate == marker) bodyPartType = static_cast<BodyPartType>(entry.value);
  }
  return true;
}

// -------------------------------------------------------------- catalogue --

std::shared_ptr<BodyPartsDatabase_SO> BodyPartsDatabase_SO::CopyWithCollections(
    std::vector<BodyPartsCollection> level_collections) const {
  // Everything but the collections comes from the clone, and this catalogue stays unchanged.
  std::shared_ptr<BodyPartsDatabase_SO> copy = CloneAsset(*this);
  copy->collections = std::move(level_collections);
  return copy;
}

const BodyPartsCollection* BodyPartsDatabase_SO::FindCollection(BodyPartType type) const {
  for (const BodyPartsCollection& c : collections) {
    // The first collection of a type wins; CheckContent depends on that to spot a second one.
    if (c.type == type) return &c;
  }
  return nullptr;
}

BodyPartsCollection* BodyPartsDatabase_SO::FindCollection(BodyPartType type) {
  for (BodyPartsCollection& c : collections) {
    if (c.type == type) return &c;
  }
  return nullptr;
}

BodyPartWidget* BodyPartsDatabase_SO::GetBodyPart(Content& content, BodyPartType type, BodyPartID id) const {
  // Null covers a slot without a collection as well as each failure inside the collection's own
  // lookup.
  const BodyPartsCollection* c = FindCollection(type);
  return c ? c->GetBodyPart(content, id) : nullptr;
}

bool BodyPartsDatabase_SO::HasBodyPart(BodyPartType type, BodyPartID id) const {
  const BodyPartsCollection* c = FindCollection(type);
  return c && c->Lists(id);
}

bool BodyPartsDatabase_SO::AddToCollection(const BodyPartWidget& part) {
  return AddToCollection(part.bodyPartType, part.bodyPartID);
}

bool BodyPartsDatabase_SO::AddToCollection(BodyPartType type, BodyPartID id) {
  BodyPartsCollection* c = FindCollection(type);
  if (!c) {
    Log::Info("No Such Catefory found {0}", EnumText(type));
    return false;
  }
  // False means nothing was added, whether the slot has no collection or the id is already there.
  // The id is not matched against the slot here; CheckContent does that.
  if (c->Lists(id)) return false;
  c->parts.push_back(id);
  return true;
}

const BodyPartCreationData* BodyPartsDatabase_SO::GetBodyPartCreationData(BodyPartType type) const {
  for (const BodyPartCreationData& d : bodyPartCreationDatas) {
    if (d.bodyPartType == type) return &d;
  }
  return nullptr;
}

void BodyPartsDatabase_SO::CheckContent(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < collections.size(); ++i) {
    const BodyPartsCollection& c = collections[i];
    // Compares addresses: the search returns the first collection of the type, so a later one of
    // the same type finds an object other than itself.
    if (FindCollection(c.type) != &c) {
      problems.push_back(fmt::format("collections/{}: a second {} collection is never searched", i, EnumText(c.type)));
    }
    for (std::size_t j = 0; j < c.parts.size(); ++j) {
      BodyPartID id = c.parts[j];
      if (!FitsSlot(c.type, id)) {
        problems.push_back(fmt::format("collections/{}/parts/{}: {} is not a part of the {} slot", i, j, EnumText(id),
                                       EnumText(c.type)));
      }
      // Only the entries before j are searched, so the first occurrence passes and each repeat is
      // reported. In a list A, B, A the problem is at index 2.
      if (std::find(c.parts.begin(), c.parts.begin() + std::ptrdiff_t(j), id) != c.parts.begin() + std::ptrdiff_t(j)) {
        problems.push_back(fmt::format("collections/{}/parts/{}: {} is listed twice", i, j, EnumText(id)));
      }
    }
  }
}

bool BodyPartsDatabase_SO::OnValidate() {
  Log::Write("BodyPartsDatabase_SO.OnValidate");
  bool all_parsed = true;
  for (BodyPartCreationData& d : bodyPartCreationDatas) {
    // The loop carries on after a failure so that every bad record is logged in one pass.
    if (!d.Parse()) {
      Log::Info("Body part creation record \"{}\" needs a marker and a starting index", d.raw_text);
      all_parsed = false;
    }
  }
  return all_parsed;
}

}  // namespace lumi
