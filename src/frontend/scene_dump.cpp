/*
 * Writes the loaded scenes as one JSON text, walking from each scene's roots down through the
 * children. `DumpWorld` sets how enums and references are spelled and passes those options along,
 * so the same rules hold at every depth.
 */
#include "frontend/scene_dump.h"

#include "platform/content.h"
#include "platform/json_text.h"
#include "platform/world.h"

namespace lumi {
namespace {

void DumpObject(GameObject& o, JsonTextWriter& out, FieldWriter::Options& options) {
  out.BeginObject();
  out.Key("name");
  out.String(o.name());
  out.Key("tag");
  out.String(o.tag());
  out.Key("layer");
  out.Int(o.layer());
  out.Key("active");
  out.Bool(o.active_self());
  FieldWriter w(out, options);
  glm::vec3 p = o.transform().local_position();
  glm::vec3 e = o.transform().LocalEulerAngles();
  glm::vec3 s = o.transform().local_scale();
  w("position", p);
  w("rotation", e);
  w("scale", s);
  // The three fields above are relative to the parent; this one is the resulting place in the
  // world.
  glm::vec3 world_position = o.transform().Position();
  w("world_position", world_position);
  out.Key("components");
  out.BeginArray();
  for (const auto& c : o.components()) {
    if (c->IsDestroyed()) continue;
    out.BeginObject();
    out.Key("type");
    out.String(c->Type().name);
    out.Key("enabled");
    out.Bool(c->enabled());
    // The component's own fields go into the object that is still open, beside its type and
    // enabled flag.
    c->VisitFields(w);
    out.EndObject();
  }
  out.EndArray();
  out.Key("children");
  out.BeginArray();
  for (GameObject* child : o.children()) {
    // Skipping a destroyed child leaves out its whole subtree, since the recursion is not entered.
    if (!child->IsDestroyed()) DumpObject(*child, out, options);
  }
  out.EndArray();
  out.EndObject();
}

}  // namespace

std::string DumpWorld(World& world) {
  JsonTextWriter out(2);
  FieldWriter::Options options;
  options.enums_as_names = true;
  options.ref_text = [](const RefBase& ref) {
    Object* t = ref.target();
    // An object is written as its path and a component as path, colon and type, such as
    // `Track/Gate:Animator`. A reference with no target fails both casts and gives an empty
    // string.
    if (auto* go = dynamic_cast<GameObject*>(t)) return go->Path();
    if (auto* c = dynamic_cast<Component*>(t)) return c->gameObject().Path() + ":" + c->Type().name;
    return std::string();
  };
  out.BeginObject();
  out.Key("frame");
  out.Int(world.time().FrameCount());
  out.Key("game_clock");
  out.Double(world.time().GameClock());
  out.Key("active_scene");
  out.String(world.ActiveSceneName());
  out.Key("scenes");
  out.BeginArray();
  for (Scene* scene : world.LoadedScenes()) {
    out.BeginObject();
    out.Key("name");
    out.String(scene->name());
    out.Key("objects");
    out.BeginArray();
    for (GameObject* root : scene->roots()) {
      if (!root->IsDestroyed()) DumpObject(*root, out, options);
    }
    out.EndArray();
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
  std::string text = out.Take();
  text.push_back('\n');
  return text;
}

}  // namespace lumi
