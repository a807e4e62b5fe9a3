#include "platform/content.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/json_value.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

using Json = JsonValue;
namespace fs = std::filesystem;

struct Content::FileContext {
  std::string file;
  bool is_template = false;
  GameObject* template_root = nullptr;
  std::vector<GameObject*>* roots = nullptr;
  std::vector<FieldReader::PendingRef> refs;
  std::vector<FieldError>* errors = nullptr;
  // Every component the file made, in the order made, for the event-list
  // checks; the set answers "listed yet?" for instances' copied parts.
  std::vector<Component*> components;
  std::unordered_set<const Component*> listed;

  void List(Component* c) {
    if (listed.insert(c).second) components.push_back(c);
  }
  // Components this file authored (read or overridden), with their places,
  // for the content rules they check themselves.
  std::vector<std::pair<Component*, std::string>> authored;

  void Error(const std::string& pointer, std::string message) {
    errors->push_back({file, pointer, std::move(message)});
  }
};

namespace {

// The content files of a folder by name; a ".json" name that is not a
// regular file (a folder, a pipe, a device) is listed as a fault instead.
void ListJsonFiles(const fs::path& dir, std::vector<std::string>& out, std::vector<FieldError>& odd) {
  std::error_code ec;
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
      if (fs::is_directory(status)) it.disable_recursion_pending();
      continue;
    }
    // The iterator's paths start with `dir`, so the name is found from the
    // text alone, without asking the file system for every file.
    fs::path rel = it->path().lexically_relative(dir);
    std::string name = rel.replace_extension().generic_string();
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
}

bool ReadVec3(const Json& j, glm::vec3& v) {
  if (j.is_number()) {
    v = glm::vec3(j.get<float>());
    return true;
  }
  if (!j.is_array() || j.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    v[int(i)] = j[i].get<float>();
  }
  return true;
}

}  // namespace

Content::Content(World& world, std::string root) : world_(world), root_(std::move(root)) { Scan(); }

Content::~Content() {
  for (auto& [name, proto] : prototypes_) delete proto;
}

void Content::Scan() {
  ListJsonFiles(fs::path(root_) / "scenes", scene_names_, odd_files_);
  ListJsonFiles(fs::path(root_) / "templates", template_names_, odd_files_);
  ListJsonFiles(fs::path(root_) / "data", asset_names_, odd_files_);
}

bool Content::Exists() const {
  std::error_code ec;
  return fs::is_directory(fs::path(root_) / "scenes", ec);
}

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

// ------------------------------------------------------------- objects --

void Content::ApplyObjectKeys(const JsonValue& spec, const std::string& pointer, FileContext& ctx, GameObject& object,
                              bool is_instance) {
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // The member's place, worked out only for a fault.
    auto p = [&] { return pointer + "/" + EscapeJsonPointer(key); };
    if (key.rfind("//", 0) == 0) continue;
    if (key == "name") {
      if (v.is_string()) {
        object.SetName(v.get<std::string>());
      } else {
        ctx.Error(p(), "expected a string");
      }
    } else if (key == "tag") {
      if (v.is_string()) {
        object.SetTag(v.get<std::string>());
      } else {
        ctx.Error(p(), "expected a string");
      }
    } else if (key == "layer") {
      int layer = -1;
      if (v.is_string()) {
        layer = LayerFromName(v.get_ref<const std::string&>());
      } else if (v.is_number_integer()) {
        layer = v.get<int>();
      }
      if (layer < 0 || layer > 31) {
        ctx.Error(p(), "expected a layer name or a number 0..31");
      } else {
        object.SetLayer(layer);
      }
    } else if (key == "active") {
      if (v.is_boolean()) {
        object.active_self_ = v.get<bool>();
      } else {
        ctx.Error(p(), "expected a bool");
      }
    } else if (key == "position") {
      glm::vec3 pos;
      if (ReadVec3(v, pos)) {
        object.transform().SetLocalPosition(pos);
      } else {
        ctx.Error(p(), "expected [x, y, z]");
      }
    } else if (key == "rotation") {
      bool ok = false;
      if (v.is_array() && v.size() == 3) {
        glm::vec3 e;
        ok = ReadVec3(v, e);
        if (ok) object.transform().SetLocalRotation(EulerDegrees(e));
      } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const Json& x) {
                   return x.is_number();
                 })) {
        object.transform().SetLocalRotation(glm::quat(v[3].get<float>(), v[0].get<float>(), v[1].get<float>(),
                                                      v[2].get<float>()));
        ok = true;
      }
      if (!ok) ctx.Error(p(), "expected angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    } else if (key == "scale") {
      glm::vec3 s;
      if (ReadVec3(v, s)) {
        object.transform().SetLocalScale(s);
      } else {
        ctx.Error(p(), "expected [x, y, z] or one number");
      }
    } else if (key == "components" || key == "children") {
      if (!v.is_array()) ctx.Error(p(), "expected a list");
    } else if (is_instance && (key == "template" || key == "set")) {
      // read by the caller
    } else {
      ctx.Error(p(), "unknown key");
    }
  }
}

bool Content::ReadComponent(const JsonValue& spec, const std::string& pointer, FileContext& ctx, GameObject& object) {
  if (!spec.is_object()) {
    ctx.Error(pointer, "expected a component object");
    return false;
  }
  auto t = spec.find("type");
  if (t == spec.end() || !t->is_string()) {
    ctx.Error(pointer + "/type", "missing component type");
    return false;
  }
  const ComponentType* type = ComponentTypes::Find(t->get_ref<const std::string&>());
  if (!type) {
    ctx.Error(pointer + "/type", fmt::format("unknown component type \"{}\"", t->get<std::string>()));
    return false;
  }
  Component& c = object.AddComponent(*type);
  ctx.List(&c);
  ctx.authored.emplace_back(&c, pointer);
  FieldReader reader(spec, FieldReader::Mode::strict, ctx.file, pointer);
  reader.SetResolver(this);
  reader.ReadObject([&](FieldReader& r) {
    std::string type_name;
    r("type", type_name);
    bool enabled = true;
    r("enabled", enabled);
    c.SetEnabled(enabled);
    c.VisitFields(r);
  });
  for (const auto& e : reader.errors()) ctx.errors->push_back(e);
  for (auto& ref : reader.pending_refs()) ctx.refs.push_back(std::move(ref));
  return true;
}

void Content::ApplyOverrides(const JsonValue& set, const std::string& pointer, FileContext& ctx,
                             GameObject& instance) {
  if (!set.is_object()) {
    ctx.Error(pointer, "expected an object of overrides");
    return;
  }
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string& key = it.key();
    if (key.rfind("//", 0) == 0) continue;
    std::string p = pointer + "/" + EscapeJsonPointer(key);
    std::size_t slash = key.rfind('/');
    std::string prefix = slash == std::string::npos ? std::string() : key.substr(0, slash);
    std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
    const ComponentType* type = ComponentTypes::Find(last);
    GameObject* target = type ? instance.FindChild(prefix) : nullptr;
    Component* component = nullptr;
    if (target) {
      for (const auto& c : target->components()) {
        if (&c->Type() == type) {
          component = c.get();
          break;
        }
      }
    }
    if (component) {
      FieldReader reader(it.value(), FieldReader::Mode::strict, ctx.file, p);
      reader.SetResolver(this);
      reader.SetPartial(true);
      reader.ReadObject([&](FieldReader& r) {
        bool enabled = component->enabled();
        r("enabled", enabled);
        component->SetEnabled(enabled);
        component->VisitFields(r);
      });
      for (const auto& e : reader.errors()) ctx.errors->push_back(e);
      for (auto& ref : reader.pending_refs()) ctx.refs.push_back(std::move(ref));
      ctx.authored.emplace_back(component, p);
      continue;
    }
    GameObject* object = instance.FindChild(key);
    if (!object) {
      ctx.Error(p, type ? fmt::format("no {} at \"{}\" in the template", last, prefix)
                        : fmt::format("no object \"{}\" in the template", key));
      continue;
    }
    if (!it.value().is_object()) {
      ctx.Error(p, "expected an object of object settings");
      continue;
    }
    for (const char* forbidden : {"components", "children"}) {
      if (it.value().contains(forbidden)) ctx.Error(p + "/" + forbidden, "not allowed in an override");
    }
    ApplyObjectKeys(it.value(), p, ctx, *object, false);
  }
}

GameObject* Content::BuildObject(const JsonValue& spec, const std::string& pointer, FileContext& ctx,
                                 GameObject* parent) {
  if (!spec.is_object()) {
    ctx.Error(pointer, "expected an object");
    return nullptr;
  }
  GameObject* object = nullptr;
  auto t = spec.find("template");
  bool is_instance = t != spec.end();
  if (is_instance) {
    if (!t->is_string()) {
      ctx.Error(pointer + "/template", "expected a template name");
      return nullptr;
    }
    const std::string& name = t->get_ref<const std::string&>();
    std::vector<FieldError> errors;
    GameObject* prototype = Prototype(name, &errors);
    if (!prototype) {
      ctx.Error(pointer + "/template", fmt::format("template \"{}\" cannot be made", name));
      return nullptr;
    }
    object = world_.CloneDormant(*prototype);
  } else {
    object = new GameObject(world_, "GameObject");
  }
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  }
  if (ctx.is_template && !ctx.template_root) ctx.template_root = object;
  ApplyObjectKeys(spec, pointer, ctx, *object, is_instance);
  if (auto c = spec.find("components"); c != spec.end() && c->is_array()) {
    for (std::size_t i = 0; i < c->size(); ++i) {
      ReadComponent((*c)[i], fmt::format("{}/components/{}", pointer, i), ctx, *object);
    }
  }
  if (auto c = spec.find("children"); c != spec.end() && c->is_array()) {
    for (std::size_t i = 0; i < c->size(); ++i) BuildObject((*c)[i], fmt::format("{}/children/{}", pointer, i), ctx, object);
  }
  if (is_instance) {
    // The instance's own components count for event-list checks too.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components()) {
        ctx.List(c.get());
      }
      for (GameObject* ch : o->children()) stack.push_back(ch);
    }
    if (auto s = spec.find("set"); s != spec.end()) ApplyOverrides(*s, pointer + "/set", ctx, *object);
  }
  return object;
}

void Content::ResolveRefs(FileContext& ctx) {
  // Where each reference was read (the file's pending list outlives this).
  std::unordered_map<const RefBase*, const std::string*> pointer_of;
  pointer_of.reserve(ctx.refs.size());
  for (const auto& pending : ctx.refs) {
    pointer_of[pending.ref] = &pending.pointer;
    GameObject* target = nullptr;
    if (ctx.is_template) {
      if (ctx.template_root) target = ctx.template_root->FindChild(pending.path);
    } else if (ctx.roots) {
      std::string_view path = pending.path;
      std::size_t slash = path.find('/');
      std::string_view first = path.substr(0, slash);
      std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      for (GameObject* root : *ctx.roots) {
        if (root->name() == first) {
          target = root->FindChild(rest);
          if (target) break;
        }
      }
    }
    if (!target) {
      ctx.Error(pending.pointer, fmt::format("no object \"{}\"", pending.path));
      continue;
    }
    if (!pending.ref->BindOn(target)) {
      ctx.Error(pending.pointer, fmt::format("object \"{}\" has no {}", pending.path, pending.ref->TypeName()));
    }
  }
  // Every event list entry must name an operation its target offers.
  for (Component* c : ctx.components) {
    RefVisitor check([](RefBase&) {}, [&](EventCall& call) {
      auto it = pointer_of.find(&call.target);
      std::string where = it != pointer_of.end() ? it->second->substr(0, it->second->rfind('/'))
                                                 : fmt::format("({} on {})", c->Type().name, c->gameObject().Path());
      GameObject* target = call.target.get();
      if (!target) return;  // reported above
      const Operation* op = nullptr;
      for (const auto& tc : target->components()) {
        if ((op = tc->Type().FindOperation(call.operation))) break;
      }
      std::string why;
      if (!op) {
        ctx.Error(where, fmt::format("no operation \"{}\" on \"{}\"", call.operation, target->name()));
      } else if (!op->Accepts(call.argument, why)) {
        ctx.Error(where, fmt::format("operation \"{}\" {}", call.operation, why));
      }
    });
    c->VisitFields(check);
  }
  // Each authored component's own rules, once, at its last authored place.
  std::unordered_map<const Component*, std::size_t> last_place;
  for (std::size_t i = 0; i < ctx.authored.size(); ++i) last_place[ctx.authored[i].first] = i;
  for (std::size_t i = 0; i < ctx.authored.size(); ++i) {
    auto& [component, pointer] = ctx.authored[i];
    if (last_place[component] != i) continue;
    std::vector<std::string> problems;
    component->CheckContent(problems);
    for (std::string& problem : problems) ctx.Error(pointer, std::move(problem));
  }
}

GameObject* Content::Prototype(std::string_view name, std::vector<FieldError>* errors) {
  if (auto it = prototypes_.find(name); it != prototypes_.end()) return it->second;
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
  if (building_.count(name)) {
    found.push_back({file, "", "the template contains itself"});
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return nullptr;
  }
  building_.emplace(name);
  std::string text, read_error;
  GameObject* root = nullptr;
  if (!ReadFile(file, text, read_error)) {
    found.push_back({file, "", fmt::format("cannot read: {}", read_error)});
  } else {
    JsonDocument doc;
    std::string parse_error;
    if (!doc.Parse(text, parse_error)) {
      found.push_back({file, "", parse_error});
    } else {
      FileContext ctx;
      ctx.file = file;
      ctx.is_template = true;
      ctx.errors = &found;
      root = BuildObject(doc.root(), "", ctx, nullptr);
      if (root) {
        const Json& spec = doc.root();
        if (!spec.contains("name") && !spec.contains("template")) {
          std::string base(name);
          root->SetName(base.substr(base.rfind('/') + 1));
        }
        ResolveRefs(ctx);
      }
    }
  }
  building_.erase(std::string(name));
  if (!found.empty()) {
    delete root;
    prototype_errors_.emplace(std::string(name), found);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return nullptr;
  }
  prototypes_.emplace(std::string(name), root);
  return root;
}

GameObject* Content::BuildTemplate(std::string_view name, std::vector<FieldError>& errors,
                                   std::vector<AuthoredPlace>* places) {
  const std::string file = TemplatePath(name);
  std::string text, read_error;
  if (!HasTemplate(name) || !ReadFile(file, text, read_error)) {
    errors.push_back({file, "", read_error.empty() ? "no such template" : fmt::format("cannot read: {}", read_error)});
    return nullptr;
  }
  JsonDocument doc;
  std::string parse_error;
  if (!doc.Parse(text, parse_error)) {
    errors.push_back({file, "", parse_error});
    return nullptr;
  }
  const std::size_t first_error = errors.size();
  FileContext ctx;
  ctx.file = file;
  ctx.is_template = true;
  ctx.errors = &errors;
  GameObject* root = BuildObject(doc.root(), "", ctx, nullptr);
  if (root) ResolveRefs(ctx);
  if (errors.size() != first_error) {
    delete root;
    return nullptr;
  }
  if (places) {
    for (auto it = ctx.authored.rbegin(); it != ctx.authored.rend(); ++it) {
      const bool seen = std::any_of(places->begin(), places->end(),
                                    [&](const AuthoredPlace& p) { return p.component == it->first; });
      if (!seen) places->push_back({it->first, it->second});
    }
  }
  return root;
}

// -------------------------------------------------------------- scenes --

bool Content::BuildScene(std::string_view name, std::vector<GameObject*>& roots, SceneSettings& settings,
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
    parsed->name = std::string(name);
    parsed->text = std::move(text);
    parsed_scenes_.insert(parsed_scenes_.begin(), std::move(parsed));
    if (parsed_scenes_.size() > kParsedScenesKept) parsed_scenes_.pop_back();
  } else if (same != parsed_scenes_.begin()) {
    std::rotate(parsed_scenes_.begin(), same, same + 1);
  }
  const ParsedScene* scene = parsed_scenes_.front().get();  // the newest is first
  return BuildSceneFromDocument(scene->doc, file, roots, settings, errors, places);
}

bool Content::BuildSceneFromText(std::string_view text, const std::string& label, std::vector<GameObject*>& roots,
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

bool Content::BuildSceneFromDocument(const JsonDocument& doc, const std::string& label,
                                     std::vector<GameObject*>& roots, SceneSettings& settings,
                                     std::vector<FieldError>& errors, std::vector<AuthoredPlace>* places) {
  std::size_t first_error = errors.size();
  const Json& scene = doc.root();
  if (!scene.is_object()) {
    errors.push_back({label, "", "a scene file is an object with \"objects\""});
    return false;
  }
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
        GameObject* o = BuildObject((*it)[i], fmt::format("/objects/{}", i), ctx, nullptr);
        if (o) roots.push_back(o);
      }
    } else if (key == "settings") {
      FieldReader reader(*it, FieldReader::Mode::strict, label, "/settings");
      reader.SetResolver(this);
      reader.Read(settings);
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
  if (building_.count(std::string("data:") + std::string(name))) {
    error = fmt::format("data asset \"{}\" refers to itself", name);
    return nullptr;
  }
  std::string key = std::string("data:") + std::string(name);
  building_.emplace(key);
  std::vector<FieldError> found;
  std::shared_ptr<DataAsset> asset;
  std::string text, read_error;
  if (!ReadFile(file, text, read_error)) {
    found.push_back({file, "", fmt::format("cannot read: {}", read_error)});
  } else {
    JsonDocument doc;
    std::string parse_error;
    if (!doc.Parse(text, parse_error)) {
      found.push_back({file, "", parse_error});
    } else if (!doc.IsObject()) {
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
          r("type", type_name);
          asset->VisitFields(r);
        });
        for (const auto& e : reader.errors()) found.push_back(e);
        if (reader.ok()) {
          std::vector<std::string> problems;
          asset->CheckContent(problems);
          for (std::string& problem : problems) found.push_back({file, "", std::move(problem)});
        }
        if (!reader.pending_refs().empty()) found.push_back({file, "", "data assets cannot refer to scene objects"});
      }
    }
  }
  building_.erase(key);
  if (!found.empty()) {
    asset.reset();
    error = found.front().ToString();
    if (found.size() > 1) error += fmt::format(" (and {} more)", found.size() - 1);
    prototype_errors_.emplace(key, found);
  }
  assets_.emplace(std::string(name), asset);
  return asset;
}

void Content::ReportMissingAsset(std::string_view name, const std::string& type, const std::string& error) {
  Log::Once(fmt::format("asset:{}", name),
            fmt::format("Data asset \"{}\" ({}) is not available: {}", name, type, error));
}

// --------------------------------------------------------------- check --

std::vector<FieldError> Content::CheckAll() {
  std::vector<FieldError> all = odd_files_;
  for (const std::string& name : asset_names_) {
    std::string error;
    if (!FindAsset(name, error)) {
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
    std::vector<GameObject*> roots;
    SceneSettings settings;
    BuildScene(name, roots, settings, all);
    for (GameObject* r : roots) delete r;
  }
  // A scene naming a broken template reports it at its own place; the
  // template's own faults are listed once above.
  std::vector<FieldError> unique;
  for (auto& e : all) {
    bool seen = std::any_of(unique.begin(), unique.end(), [&](const FieldError& u) {
      return u.file == e.file && u.pointer == e.pointer && u.message == e.message;
    });
    if (!seen) unique.push_back(std::move(e));
  }
  return unique;
}

}  // namespace lumi
