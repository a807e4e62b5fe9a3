// Objects built from their JSON: an object's own keys, its components, a
// template's instance with its overrides, and the references among them
// resolved once the file is read. The rest of the content library (files,
// scenes, templates' originals, data assets, the check) is content.cpp.
#include <fmt/format.h>

#include <algorithm>

#include "platform/content.h"
#include "platform/content_internal.h"
#include "platform/game_object.h"
#include "platform/json_value.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

using Json = JsonValue;

namespace {

// A lone number fills all three parts, so 2 gives (2, 2, 2), while a list must hold exactly three
// numbers. Parts are stored as they are read: [1, 2, "x"] has already changed x and y when it
// fails, so v is only to be used after true.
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

// ------------------------------------------------------------- objects --

void Content::ApplyObjectKeys(const JsonValue& spec, const std::string& pointer, FileContext& ctx, GameObject& object,
                              bool is_instance) {
  // Goes through the keys that are there instead of asking for the known ones, which is how a
  // misspelt key gets noticed. A bad value is reported and the walk goes on, so one pass gathers
  // all the faults. A key that is absent leaves the object as it was, which instances and
  // overrides rely on to keep the template's values.
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // The member's place, worked out only for a fault.
    auto p = [&] { return pointer + "/" + EscapeJsonPointer(key); };
    // rfind from position 0 is a prefix test: keys starting with "//" serve as notes in the JSON
    // and are never faults.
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
      // Starting at -1 sends a value that is neither a string nor an integer into the range error
      // below, and a name's number has to pass the same range test.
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
      // The list's size is tested before ReadVec3 is called, since that would also take a lone
      // number, which means nothing as a rotation.
      if (v.is_array() && v.size() == 3) {
        glm::vec3 e;
        ok = ReadVec3(v, e);
        if (ok) object.transform().SetLocalRotation(EulerDegrees(e));
      } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const Json& x) {
                   return x.is_number();
                 })) {
        // The JSON puts w last but this constructor takes it first, so [0, 0, 0, 1] becomes
        // quat(1, 0, 0, 0), no rotation.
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
      // Only the shape is judged here. BuildObject reads both lists itself and silently passes
      // over one that isn't an array, so this is the one place that reports it.
      if (!v.is_array()) ctx.Error(p(), "expected a list");
    } else if (is_instance && (key == "template" || key == "set")) {
      // read by the caller
    } else {
      // "template" and "set" end up here too when is_instance is false, as it is for the object
      // settings inside an override.
      ctx.Error(p(), "unknown key");
    }
  }
}

// False means that no component was made. Once the type is known the component is added before its
// fields are read, so faults in the fields are reported but leave it on the object, and the result
// is still true.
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
    // A new component is enabled unless its JSON says otherwise; ApplyOverrides starts from the
    // present state instead.
    bool enabled = true;
    r("enabled", enabled);
    c.SetEnabled(enabled);
    c.VisitFields(r);
  });
  // References are only collected here, because the object one names may be built later in the
  // file; ResolveRefs binds them.
  for (const auto& e : reader.errors()) ctx.errors->push_back(e);
  for (auto& ref : reader.pending_refs()) ctx.refs.push_back(std::move(ref));
  return true;
}

// A key names either a component or an object, and the component is tried first. "body/arm/X"
// splits into the path "body/arm" and the name X; if X is a component type and that object has
// one, the value sets its fields. Otherwise the whole key is looked up as an object's path. A key
// without a slash has an empty path before the name.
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
      // Takes the first component of the type, so where an object has two of one type, the second
      // can't be reached by an override.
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
        // Beginning with the component's own state keeps a disabled one disabled when the override
        // doesn't mention "enabled".
        bool enabled = component->enabled();
        r("enabled", enabled);
        component->SetEnabled(enabled);
        component->VisitFields(r);
      });
      for (const auto& e : reader.errors()) ctx.errors->push_back(e);
      for (auto& ref : reader.pending_refs()) ctx.refs.push_back(std::move(ref));
      // A component this same file added may be entered a second time here; ResolveRefs then uses
      // only the later place.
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
    // ApplyObjectKeys accepts these two keys and leaves them to its caller, but nothing reads them
    // for an override, so without this check they would be dropped without a word.
    for (const char* forbidden : {"components", "children"}) {
      if (it.value().contains(forbidden)) ctx.Error(p + "/" + forbidden, "not allowed in an override");
    }
    ApplyObjectKeys(it.value(), p, ctx, *object, false);
  }
}

// Makes the object, links it to its parent, then applies its keys, components, children and
// overrides in that order. Null comes back only when no object could be made; later faults go to
// ctx and the object is still returned. A child that fails doesn't stop its siblings.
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
    // The template's own faults stay in this local list; the file that uses it reports one error,
    // at the place of use.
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
    // Both ends of the link are set together, as each is a plain field that doesn't update the
    // other.
    object->parent_ = parent;
    parent->children_.push_back(object);
  }
  // The first object made for a template file is its root. This has to come before the children
  // are built, or the innermost first child would claim the place.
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
    // The walk also meets components that ReadComponent has listed already; List drops the
    // repeats.
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components()) {
        ctx.List(c.get());
      }
      for (GameObject* ch : o->children()) stack.push_back(ch);
    }
    // Overrides run last, so they win over the template's values and can also name components and
    // children that this instance added.
    if (auto s = spec.find("set"); s != spec.end()) ApplyOverrides(*s, pointer + "/set", ctx, *object);
  }
  return object;
}

// Runs once the file's objects are all built, in three passes that depend on each other:
// references are bound, event calls are checked against the bound targets, then components check
// themselves with their references in place.
void Content::ResolveRefs(FileContext& ctx) {
  // Where each reference was read (the file's pending list outlives this).
  std::unordered_map<const RefBase*, const std::string*> pointer_of;
  pointer_of.reserve(ctx.refs.size());
  for (const auto& pending : ctx.refs) {
    pointer_of[pending.ref] = &pending.pointer;
    GameObject* target = nullptr;
    // In a template a path starts below the root; elsewhere its first part names a root.
    // "Room/Door/Knob" looks for roots called "Room" and asks them for "Door/Knob". Roots may
    // share a name, so the search goes on until one has the path.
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
      // The call's place is its target's place without the last part: ".../0/target" gives
      // ".../0". A target with no reference read in this file, such as one copied from a template,
      // has no place, so the component's type and object path stand in.
      std::string where = it != pointer_of.end() ? it->second->substr(0, it->second->rfind('/'))
                                                 : fmt::format("({} on {})", c->Type().name, c->gameObject().Path());
      GameObject* target = call.target.get();
      if (!target) return;  // reported above
      const Operation* op = nullptr;
      for (const auto& tc : target->components()) {
        // The first component that offers the operation decides, and its argument rule is the one
        // applied; later components aren't asked.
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
  // Later entries overwrite earlier ones: a component read at entry 1 and overridden at entry 4
  // keeps 4, so the loop below passes it over at 1.
  for (std::size_t i = 0; i < ctx.authored.size(); ++i) last_place[ctx.authored[i].first] = i;
  for (std::size_t i = 0; i < ctx.authored.size(); ++i) {
    auto& [component, pointer] = ctx.authored[i];
    if (last_place[component] != i) continue;
    std::vector<std::string> problems;
    component->CheckContent(problems);
    for (std::string& problem : problems) ctx.Error(pointer, std::move(problem));
  }
}

}  // namespace lumi
