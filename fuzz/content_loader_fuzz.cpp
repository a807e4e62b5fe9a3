// Fuzz target: content read strictly, as `lumi check` and every level's
// opening read it, over the shipped content's templates and data assets.
// The first byte picks what the rest is: a scene file (0), a template (1: one
// object) or a data asset (2). Any fault must be a message, never a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/data_asset.h"
#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

using namespace lumi;

World& TheWorld() {
  static World* world = [] {
    Log::SetStream(LogStream::none);
    WorldOptions options;
    options.content_dir = LUMI_CONTENT_DIR;
    options.data_dir = "/tmp/lumi-fuzz-content";
    return new World(options);
  }();
  return *world;
}

void ReadScene(Content& content, const std::string& text) {
  Content::OwnedObjects roots;
  SceneSettings settings;
  std::vector<FieldError> errors;
  content.BuildSceneFromText(text, "fuzz.json", roots, settings, errors);
}

// As the content library reads a data asset file: its type, then its
// fields strictly, then the type's own checks.
void ReadDataAsset(Content& content, const std::string& text) {
  JsonDocument doc;
  std::string error;
  if (!doc.Parse(text, error) || !doc.IsObject()) return;
  const JsonValue* type_node = doc.Member("type");
  std::string type_name;
  {
    FieldReader probe(doc.root(), FieldReader::Mode::lenient, "fuzz.json");
    probe("type", type_name);
    if (!probe.ok() || type_name.empty() || !type_node) return;
  }
  const DataAssetType* type = DataAssetTypes::Find(type_name);
  if (!type) return;
  std::shared_ptr<DataAsset> asset = type->create();
  asset->set_asset_name("fuzz/asset");
  FieldReader reader(doc.root(), FieldReader::Mode::strict, "fuzz.json");
  reader.SetResolver(&content);
  reader.ReadObject([&](FieldReader& r) {
    std::string ignored;
    r("type", ignored);
    asset->VisitFields(r);
  });
  if (reader.ok()) {
    std::vector<std::string> problems;
    asset->CheckContent(problems);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Content& content = TheWorld().content();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: ReadScene(content, text); break;
    case 1: ReadScene(content, "{\"objects\": [" + text + "]}"); break;
    default: ReadDataAsset(content, text); break;
  }
  return 0;
}
