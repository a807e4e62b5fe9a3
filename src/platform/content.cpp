/*
 * Turns the JSON files under a root folder into object trees and data assets, with faults
 * collected as entries of file, JSON pointer and message. Construction lists the names once.
 * Scenes and templates then take the same path: read, parse, build the tree with BuildObject, and
 * only then resolve references, since a reference may name an object built later. Template
 * originals, data assets and their faults stay cached by name, and `building_` holds the names in
 * progress so that a cycle ends in an error instead of endless recursion.
 */
#include "platform/content.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/content_internal.h"
#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/json_value.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

using Json = JsonValue;
namespace fs = std::filesystem;

namespace {

// The content files of a folder by name; a ".json" name that is not a
// regular file (a folder, a pipe, a device) is listed as a fault instead.
void ListJsonFiles(const fs::path& dir, std::vector<std::string>& out, std::vector<FieldError>& odd) {
  std::error_code ec;
  // A missing folder leaves the list empty and is no fault. The error_code forms keep the file
  // system from throwing, and an error while walking ends the loop with the names found so far.
  if (!fs::is_directory(dir, ec)) return;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::error_code kind_error;
    const fs::file_status status = it->status(kind_error);
    if (!fs::is_regular_file(status)) {
      const char* what = kind_error                     ? "cannot be looked at"
                         : fs::is_directory(status)     ? "is a folder, not a content file"
                         : status.type() == fs::file_type::not_found ? "is a link that leads nowhere"
                                                                     : "is a pipe, a device or a socket, not a content file";
      odd.push_back({it->path().string(), "", what});
      // Without this the walk would go down into a folder named like "x.json" and list the files
      // inside it as content.
      if (fs::is_directory(status)) it.disable_recursion_pending();
      continue;
    }
    // The iterator's paths start with `dir`, so the name is found from the
    // text alone, without asking the file system for every file.
    fs::path rel = it->path().lexically_relative(dir);
    // Drops ".json" and uses forward slashes on every platform, so "parts/hair/bun_hair.json"
    // becomes "parts/hair/bun_hair", the form that the path methods turn back into a file.
    std::string name = rel.replace_extension().generic_string();
    out.push_back(name);
  }
  // The lookups by name are binary searches and need this order. It also makes CheckAll go through
  // the files in the same order on every run.
  std::sort(out.begin(), out.end());
}

}  // namespace

// Keeps a reference to the world, which must therefore outlive this object. Scan runs in the body,
// when the members it fills are already constructed.
Content::Content(World& world, std::string root) : world_(world), root_(std::move(root)) { Scan(); }

// Defined here because the header only declares GameObject, and destroying the owned prototypes
// needs the complete type.
Content::~Content() = default;

// All three folders add their odd entries to one list, which CheckAll starts from. Folders are
// listed straight from the file system, while file contents are read through the world's storage.
void Content::Scan() {
  ListJsonFiles(fs::path(root_) / "scenes", scene_names_, odd_files_);
  ListJsonFiles(fs::path(root_) / "templates", template_names_, odd_files_);
  ListJsonFiles(fs::path(root_) / "data", asset_names_, odd_files_);
}

bool Content::Exists() const {
  std::error_code ec;
  // An unreadable or missing folder gives false here, not an exception.
  return fs::is_directory(fs::path(root_) / "scenes", ec);
}

// Answers from the names listed by Scan, not from the disk. BuildScene does not ask it: it tries
// the file itself and reports a failed read.
bool Content::HasScene(std::string_view name) const {
  return std::binary_search(scene_names_.begin(), scene_names_.end(), name);
}

bool Content::HasTemplate(std::string_view name) {
  return std::binary_search(template_names_.begin(), template_names_.end(), name);
}

std::string Content::ScenePath(std::string_view name) const { return fmt::format("{}/scenes/{}.json", root_, name); }
std::string Content::TemplatePath(std::string_view name) const {
  return fmt::format("{}/templates/{}.json", root_, name);
}
std::string Content::AssetPath(std::string_view name) const { return fmt::format("{}/data/{}.json", root_, name); }

bool Content::ReadFile(const std::string& path, std::string& text, std::string& error) const {
  return world_.storage().ops().ReadAll(path, text, error);
}

// Adds exactly one fault on failure, for the whole file (empty pointer), so callers can return or
// go on without adding their own.
bool Content::ReadDocument(const std::string& file, JsonDocument& doc, std::vector<FieldError>& errors) const {
  std::string text, error;
  if (!ReadFile(file, text, error)) {
    errors.push_back({file, "", fmt::format("cannot read: {}", error)});
    return false;
  }
  if (!doc.Parse(text, error)) {
    errors.push_back({file, "", error});
    return false;
  }
  return true;
}

// The result stays owned by `prototypes_`; callers must not delete it. A template with any fault
// yields null, and its faults are kept and handed out again on each later request without
// rereading the file.
GameObject* Content::Prototype(std::string_view name, std::vector<FieldError>* errors) {
  if (auto it = prototypes_.find(name); it != prototypes_.end()) return it->second.get();
  if (auto it = prototype_errors_.find(name); it != prototype_errors_.end()) {
    if (errors) errors->insert(errors->end(), it->second.begin(), it->second.end());
    return nullptr;
  }
  std::string file = TemplatePath(name);
  std::vector<FieldError> found;
  if (!HasTemplate(name)) {
    found.push_back({file, "", "no such template"});
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return nullptr;  // not cached: content may be added by tools
  }
  // Reached when building a template asks for the same one again, directly or through others: with
  // a holding b and b holding a, the second request for a stops here. This must come before the
  // name is added below, or every build would look like a cycle.
  if (building_.count(name)) {
    found.push_back({file, "", "the template contains itself"});
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return nullptr;
  }
  building_.emplace(name);
  std::unique_ptr<GameObject> root;
  if (JsonDocument doc; ReadDocument(file, doc, found)) {
    FileContext ctx;
    ctx.file = file;
    ctx.is_template = true;
    ctx.errors = &found;
    root.reset(BuildObject(doc.root(), "", ctx, nullptr));
    if (root) {
      const Json& spec = doc.root();
      if (!spec.contains("name") && !spec.contains("template")) {
        std::string base(name);
        // "parts/hair/bun_hair" gives "bun_hair". Without a slash, rfind returns npos, and npos +
        // 1 wraps to 0, so the whole name is kept.
        root->SetName(base.substr(base.rfind('/') + 1));
      }
      ResolveRefs(ctx);
    }
  }
  // Must run on failure too, or later requests would be reported as self-containing. The explicit
  // string is needed because `erase` by key, unlike `count`, does not take a string_view here.
  building_.erase(std::string(name));
  if (!found.empty()) {
    prototype_errors_.emplace(std::string(name), found);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    // Returning drops `root`, so a partly built tree is destroyed and never cached.
    return nullptr;
  }
  GameObject* kept = root.get();
  prototypes_.emplace(std::string(name), std::move(root));
  return kept;
}

std::unique_ptr<GameObject> Content::BuildTemplate(std::string_view name, std::vector<FieldError>& errors,
                                                   std::vector<AuthoredPlace>* places) {
  const std::string file = TemplatePath(name);
  if (!HasTemplate(name)) {
    errors.push_back({file, "", "no such template"});
    return nullptr;
  }
  JsonDocument doc;
  if (!ReadDocument(file, doc, errors)) return nullptr;
  // The caller's list may already hold faults from elsewhere, so success is judged by growth: with
  // 3 before and 3 after, the build was good.
  const std::size_t first_error = errors.size();
  FileContext ctx;
  ctx.file = file;
  ctx.is_template = true;
  ctx.errors = &errors;
  std::unique_ptr<GameObject> root(BuildObject(doc.root(), "", ctx, nullptr));
  if (root) ResolveRefs(ctx);
  if (errors.size() != first_error) return nullptr;
  if (places) {
    // Walks backwards so that the last authoring of a component wins: if an entry is followed by
    // an override, the override is met first and the earlier entry is skipped as seen. Components
    // already in the caller's list keep their places.
    for (auto it = ctx.authored.rbegin(); it != ctx.authored.rend(); ++it) {
      const bool seen = std::any_of(places->begin(), places->end(),
                                    [&](const AuthoredPlace& p) { return p.component == it->first; });
      if (!seen) places->push_back({it->first, it->second});
    }
  }
  return root;
}

// -------------------------------------------------------------- scenes --

bool Content::BuildScene(std::string_view name, OwnedObjects& roots, SceneSettings& settings,
                         std::vector<FieldError>& errors, std::vector<AuthoredPlace>* places) {
  std::string file = ScenePath(name);
  std::string text, read_error;
  if (!ReadFile(file, text, read_error)) {
    errors.push_back({file, "", fmt::format("cannot read: {}", read_error)});
    return false;
  }
  // A level's scenes are opened again and again; the file is read each time
  // and parsed again only when its text changed.
  auto same = std::find_if(parsed_scenes_.begin(), parsed_scenes_.end(),
                           [&](const auto& p) { return p->name == name; });
  if (same != parsed_scenes_.end() && (*same)->text != text) {
    // Erasing makes `same` invalid, so it is set to the end to take the parsing branch below. If
    // the new text does not parse, the old form is already gone and nothing replaces it.
    parsed_scenes_.erase(same);
    same = parsed_scenes_.end();
  }
  if (same == parsed_scenes_.end()) {
    auto parsed = std::make_unique<ParsedScene>();
    std::string parse_error;
    if (!parsed->doc.Parse(text, parse_error)) {
      errors.push_back({file, "", parse_error});
      return false;
    }
    // Filled in only after a good parse, so a broken scene is never kept and is parsed again at
    // the next call.
    parsed->name = std::string(name);
    parsed->text = std::move(text);
    parsed_scenes_.insert(parsed_scenes_.begin(), std::move(parsed));
    // A fifth scene pushes out the last in the list, the one used longest ago.
    if (parsed_scenes_.size() > kParsedScenesKept) parsed_scenes_.pop_back();
  } else if (same != parsed_scenes_.begin()) {
    // Moves the entry to the front and keeps the order of the others: with A, B, C, D kept and C
    // asked for, the list becomes C, A, B, D.
    std::rotate(parsed_scenes_.begin(), same, same + 1);
  }
  const ParsedScene* scene = parsed_scenes_.front().get();  // the newest is first
  return BuildSceneFromDocument(scene->doc, file, roots, settings, errors, places);
}

bool Content::BuildSceneFromText(std::string_view text, const std::string& label, OwnedObjects& roots,
                                 SceneSettings& settings, std::vector<FieldError>& errors,
                                 std::vector<AuthoredPlace>* places) {
  JsonDocument doc;
  std::string parse_error;
  if (!doc.Parse(text, parse_error)) {
    errors.push_back({label, "", parse_error});
    return false;
  }
  return BuildSceneFromDocument(doc, label, roots, settings, errors, places);
}

// On failure `owned_roots` still receives the objects that could be built, and `places` is still
// filled, so callers must go by the result. One bad object does not stop the rest, which lets one
// pass report many faults.
bool Content::BuildSceneFromDocument(const JsonDocument& doc, const std::string& label, OwnedObjects& owned_roots,
                                     SceneSettings& settings, std::vector<FieldError>& errors,
                                     std::vector<AuthoredPlace>* places) {
  std::size_t first_error = errors.size();
  const Json& scene = doc.root();
  if (!scene.is_object()) {
    errors.push_back({label, "", "a scene file is an object with \"objects\""});
    return false;
  }
  // Plain pointers to the same top-level objects as `owned_roots`, reachable through the context.
  // The caller's vector holds the ownership.
  std::vector<GameObject*> roots;
  FileContext ctx;
  ctx.file = label;
  ctx.roots = &roots;
  ctx.errors = &errors;
  for (auto it = scene.begin(); it != scene.end(); ++it) {
    const std::string& key = it.key();
    if (key == "objects") {
      if (!it->is_array()) {
        ctx.Error("/objects", "expected a list");
        continue;
      }
      for (std::size_t i = 0; i < it->size(); ++i) {
        // The pointer uses the index in the file, not in `roots`, so it stays right after an
        // earlier object failed to build.
        GameObject* o = BuildObject((*it)[i], fmt::format("/objects/{}", i), ctx, nullptr);
        if (o) {
          roots.push_back(o);
          owned_roots.emplace_back(o);
        }
      }
    } else if (key == "settings") {
      FieldReader reader(*it, FieldReader::Mode::strict, label, "/settings");
      reader.SetResolver(this);
      reader.Read(settings);
      // Keys starting with "//" are notes in the file and pass silently; any other unknown key is
      // an error. A slash inside a key has to be escaped, or the pointer would read as two steps.
      for (const auto& e : reader.errors()) errors.push_back(e);
    } else if (key.rfind("//", 0) != 0) {
      ctx.Error("/" + EscapeJsonPointer(key), "unknown key");
    }
  }
  ResolveRefs(ctx);
  if (places) {
    // The last place a component was authored is where its values stand.
    for (auto it = ctx.authored.rbegin(); it != ctx.authored.rend(); ++it) {
      const bool seen = std::any_of(places->begin(), places->end(),
                                    [&](const AuthoredPlace& p) { return p.component == it->first; });
      if (!seen) places->push_back({it->first, it->second});
    }
  }
  return errors.size() == first_error;
}

// --------------------------------------------------------- data assets --

std::shared_ptr<DataAsset> Content::FindAsset(std::string_view name, std::string& error) {
  if (auto it = assets_.find(name); it != assets_.end()) {
    if (!it->second) error = fmt::format("data asset \"{}\" has errors", name);
    return it->second;
  }
  std::string file = AssetPath(name);
  if (!std::binary_search(asset_names_.begin(), asset_names_.end(), name)) {
    error = fmt::format("no data asset \"{}\"", name);
    return nullptr;
  }
  // The "data:" prefix keeps assets apart from templates of the same name, as both share
  // `building_` and `prototype_errors_`.
  if (building_.count(std::string("data:") + std::string(name))) {
    error = fmt::format("data asset \"{}\" refers to itself", name);
    return nullptr;
  }
  std::string key = std::string("data:") + std::string(name);
  building_.emplace(key);
  std::vector<FieldError> found;
  std::shared_ptr<DataAsset> asset;
  if (JsonDocument doc; ReadDocument(file, doc, found)) {
    if (!doc.IsObject()) {
      found.push_back({file, "", "a data asset is an object with a \"type\""});
    } else {
      const Json& j = doc.root();
      auto t = j.find("type");
      const DataAssetType* type = (t != j.end() && t->is_string()) ? DataAssetTypes::Find(t->get<std::string>()) : nullptr;
      if (!type) {
        found.push_back({file, "/type", t == j.end() ? "missing data asset type" : "unknown data asset type"});
      } else {
        asset = type->create();
        asset->set_asset_name(std::string(name));
        FieldReader reader(j, FieldReader::Mode::strict, file);
        reader.SetResolver(this);
        reader.ReadObject([&](FieldReader& r) {
          std::string type_name;
          // The type was already used to choose the class; it is read again into a throwaway so
          // that the strict reader meets it as a field of the object.
          r("type", type_name);
          asset->VisitFields(r);
        });
        for (const auto& e : reader.errors()) found.push_back(e);
        // The asset's own rules are checked only when its fields were read without error, so they
        // do not judge half-filled values.
        if (reader.ok()) {
          std::vector<std::string> problems;
          asset->CheckContent(problems);
          for (std::string& problem : problems) found.push_back({file, "", std::move(problem)});
        }
        // An asset belongs to no scene, so there is no object tree in which such a reference could
        // be resolved.
        if (!reader.pending_refs().empty()) found.push_back({file, "", "data assets cannot refer to scene objects"});
      }
    }
  }
  building_.erase(key);
  if (!found.empty()) {
    asset.reset();
    error = found.front().ToString();
    // Three faults give the first one followed by "(and 2 more)". The full list is stored for
    // CheckAll.
    if (found.size() > 1) error += fmt::format(" (and {} more)", found.size() - 1);
    prototype_errors_.emplace(key, found);
  }
  assets_.emplace(std::string(name), asset);
  return asset;
}

void Content::ReportMissingAsset(std::string_view name, const std::string& type, const std::string& error) {
  // The key holds only the name, so asking for the same asset as another type logs no second line.
  Log::Once(LogSeverity::error, fmt::format("asset:{}", name),
            fmt::format("Data asset \"{}\" ({}) is not available: {}", name, type, error));
}

// --------------------------------------------------------------- check --

std::vector<FieldError> Content::CheckAll() {
  std::vector<FieldError> all = odd_files_;
  for (const std::string& name : asset_names_) {
    std::string error;
    if (!FindAsset(name, error)) {
      // FindAsset returns a shortened message, so the full list is fetched from where it was
      // stored; the bare message serves when there is none.
      auto it = prototype_errors_.find(std::string("data:") + name);
      if (it != prototype_errors_.end()) {
        all.insert(all.end(), it->second.begin(), it->second.end());
      } else {
        all.push_back({AssetPath(name), "", error});
      }
    }
  }
  for (const std::string& name : template_names_) Prototype(name, &all);
  for (const std::string& name : scene_names_) {
    OwnedObjects roots;
    SceneSettings settings;
    // The result is not needed, as the faults land in `all`. The objects are destroyed at the end
    // of each pass.
    BuildScene(name, roots, settings, all);
  }
  // A scene naming a broken template reports it at its own place; the
  // template's own faults are listed once above.
  std::vector<FieldError> unique;
  for (auto& e : all) {
    // Keeps the first of equal faults and the order of discovery. Repeats arise when a template's
    // stored faults are handed out more than once.
    bool seen = std::any_of(unique.begin(), unique.end(), [&](const FieldError& u) {
      return u.file == e.file && u.pointer == e.pointer && u.message == e.message;
    });
    if (!seen) unique.push_back(std::move(e));
  }
  return unique;
}

}  // namespace lumi
