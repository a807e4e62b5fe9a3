#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_renderer.h"

namespace lumi {

namespace {

// Each listed component remembers its place, so leaving is O(1).
template <class T>
void Enlist(std::vector<T*>& list, T& item, int& slot) {
  if (slot >= 0) return;
  slot = int(list.size());
  list.push_back(&item);
}

// Fills the hole with the last entry, so list order is not kept. Removing A from [A, B, C] moves C
// to index 0, sets C's slot to 0 and pops the tail. When the item is itself the last,
// `slot_of(*last)` and `slot` are the same field, so the -1 has to be written last.
template <class T, class SlotOf>
void Delist(std::vector<T*>& list, int& slot, SlotOf slot_of) {
  if (slot < 0) return;
  T* last = list.back();
  list[std::size_t(slot)] = last;
  slot_of(*last) = slot;
  list.pop_back();
  slot = -1;
}

}  // namespace

RenderWorld::RenderWorld(World& world) : world_(world) {
  hook_ = world_.AddFrameHook(FramePhase::late_tick, [this] { StepEmitters(); });
  // From the start, so a camera aimed at a target this frame is drawn at
  // its end even before anyone has asked for pixels.
  service_ = std::make_unique<HeadlessRenderService>(world_);
}

RenderWorld::~RenderWorld() {
  world_.RemoveFrameHook(hook_);
  service_.reset();
}

void RenderWorld::Add(PrimitiveRenderer& r) { Enlist(primitives_, r, r.render_slot_); }
void RenderWorld::Remove(PrimitiveRenderer& r) {
  Delist(primitives_, r.render_slot_, [](PrimitiveRenderer& x) -> int& { return x.render_slot_; });
}
void RenderWorld::Add(LineRenderer& r) { Enlist(lines_, r, r.render_slot_); }
void RenderWorld::Remove(LineRenderer& r) {
  Delist(lines_, r.render_slot_, [](LineRenderer& x) -> int& { return x.render_slot_; });
}
void RenderWorld::Add(ParticleEmitter& e) { Enlist(emitters_, e, e.render_slot_); }
void RenderWorld::Remove(ParticleEmitter& e) {
  Delist(emitters_, e.render_slot_, [](ParticleEmitter& x) -> int& { return x.render_slot_; });
  // Wake admits only listed emitters, so leaving both lists here keeps awake_ a subset of
  // emitters_.
  Delist(awake_, e.awake_slot_, [](ParticleEmitter& x) -> int& { return x.awake_slot_; });
}
void RenderWorld::Add(Light& l) { Enlist(lights_, l, l.render_slot_); }
void RenderWorld::Remove(Light& l) {
  Delist(lights_, l.render_slot_, [](Light& x) -> int& { return x.render_slot_; });
}
void RenderWorld::Add(Camera& c) { Enlist(cameras_, c, c.render_slot_); }
void RenderWorld::Remove(Camera& c) {
  Delist(cameras_, c.render_slot_, [](Camera& x) -> int& { return x.render_slot_; });
}

void RenderWorld::Wake(ParticleEmitter& e) {
  if (e.render_slot_ < 0) return;  // not enabled: nothing to step
  Enlist(awake_, e, e.awake_slot_);
}

void RenderWorld::StepEmitters() {
  // Stepping cannot add or remove emitters, but settle the list afterwards.
  for (ParticleEmitter* e : awake_) {
    if (!e->IsDestroyed()) e->Simulate(e->FrameDelta());
  }
  // Going down by index, the entry Delist moves into the hole has already been checked. With B
  // finished in [A, B, C], C lands at index 1 after its own turn at index 2.
  for (std::size_t i = awake_.size(); i-- > 0;) {
    ParticleEmitter* e = awake_[i];
    if (!e->IsAlive()) Delist(awake_, e->awake_slot_, [](ParticleEmitter& x) -> int& { return x.awake_slot_; });
  }
}

std::vector<Camera*> RenderWorld::CamerasInDrawOrder() const {
  // Sorts a copy, because the slots stored in the cameras index cameras_ itself. The instance id
  // settles equal depths: std::sort does not keep ties in order, and removals shuffle the list.
  std::vector<Camera*> order = cameras_;
  std::sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->InstanceId() < b->InstanceId();
  });
  return order;
}

Camera* RenderWorld::main_camera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (c->IsDestroyed() || !c->gameObject().CompareTag("MainCamera")) continue;
    if (!best || c->InstanceId() < best->InstanceId()) best = c;
  }
  return best;
}

RenderSettings& RenderWorld::settings() {
  Scene* scene = world_.active_scene();
  return scene ? scene->settings.render : fallback_settings_;
}

RenderService& RenderWorld::render_service() { return *service_; }

void RenderWorld::SetRenderService(std::unique_ptr<RenderService> service) {
  service_ = service ? std::move(service) : std::make_unique<HeadlessRenderService>(world_);
}

// ------------------------------------------------------- headless service --

HeadlessRenderService::HeadlessRenderService(World& world) : world_(world) {
  hook_ = world_.AddFrameHook(FramePhase::end_of_frame, [this] { DrawDueCameras(); });
}

HeadlessRenderService::~HeadlessRenderService() { world_.RemoveFrameHook(hook_); }

void HeadlessRenderService::RenderOnce(Camera& camera) { once_.emplace_back(&camera); }

void HeadlessRenderService::DrawDueCameras() {
  RenderWorld& rw = world_.Service<RenderWorld>();
  auto draw = [&](Camera& c) {
    if (!c.target_texture) return;
    Color picture = c.background_color;
    if (c.clear == CameraClear::sky) {
      const RenderSettings& s = rw.settings();
      picture = s.sky_horizon_color;
      if (const Material* sky = s.sky.get()) picture = sky->GetColor("_HorizonColor");
    } else if (c.clear == CameraClear::depth || c.clear == CameraClear::nothing) {
      // These clears keep what the target already holds, so draw order matters: a depth 0 camera
      // clearing to red, then a depth 1 camera with a depth clear on the same target, leaves red.
      // A target not drawn before gives black.
      auto it = pictures_.find(c.target_texture->id());
      picture = it != pictures_.end() ? it->second : Color::Black();
    }
    pictures_[c.target_texture->id()] = picture;
    c.target_texture->MarkDrawn(world_.time().FrameCount());
  };
  // A plain scan first, so the list is copied and sorted only when some camera draws every frame.
  bool any_target = false;
  for (const Camera* c : rw.cameras()) any_target = any_target || c->DrawnEveryFrame();
  if (any_target) {
    for (Camera* c : rw.CamerasInDrawOrder()) {
      if (!c->IsDestroyed() && c->DrawnEveryFrame()) draw(*c);
    }
  }
  std::vector<Ref<Camera>> once;
  once.swap(once_);
  for (const Ref<Camera>& c : once) {
    if (c) draw(*c);
  }
}

bool HeadlessRenderService::ReadPixels(const RenderTexture& source, Texture& destination) {
  auto it = pictures_.find(source.id());
  if (it == pictures_.end()) return false;
  Log::Once("render:headless", "No renderer in this run: a picture read from a camera is its clear colour");
  // The destination takes the source's size but keeps its own format. Alpha is forced to 1 below,
  // so a clear colour with alpha 0 still reads as opaque.
  destination.Reset(source.width(), source.height(), destination.format());
  Color c = it->second;
  c.a = 1.0f;
  destination.Fill(c);
  return true;
}

}  // namespace lumi
