/*
 * Advances the registered clip players and animators once a frame, each by the game or real ticks
 * since the last pass. Each item carries its index in its list as slot_, so it joins and leaves
 * without a search. While a pass runs, leaving only blanks the entry, and the lists are closed up
 * at the end. Clip players go before animators, so what a player changes on an animator counts in
 * the same frame.
 */
#include "platform/animation/animation_system.h"

#include <exception>
#include <glm/geometric.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/cameras/camera.h"
#include "platform/render/render_world.h"
#include "platform/guarded_call.h"
#include "platform/log.h"

namespace lumi {

AnimationSystem::AnimationSystem(World& world)
    : world_(world), last_game_ticks_(world.time().GameTicks()), last_real_ticks_(world.time().RealTicks()) {
  // The routines phase's hook runs after the routines and before LateTick.
  hook_ = world_.AddFrameHook(FramePhase::routines, [this] { Update(); });
}

AnimationSystem::~AnimationSystem() {
  // The hook's lambda captures this, so it must go before the object does. Resetting the slots
  // marks the items as unlisted, since AddTo ignores an item whose slot is 0 or more.
  world_.RemoveFrameHook(hook_);
  for (ClipPlayer* p : players_) {
    if (p) p->slot_ = -1;
  }
  for (Animator* a : animators_) {
    if (a) a->slot_ = -1;
  }
}

template <class T>
void AnimationSystem::AddTo(std::vector<T*>& list, T& item) {
  if (item.slot_ >= 0) return;
  item.slot_ = int(list.size());
  list.push_back(&item);
}

template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, std::size_t& holes, T& item) {
  if (item.slot_ < 0) return;
  auto slot = std::size_t(item.slot_);
  item.slot_ = -1;
  if (updating_) {
    // The pass is walking the list: leave a hole and close it afterwards.
    list[slot] = nullptr;
    ++holes;
    return;
  }
  // The last item fills the gap, so order is not kept: removing A from [A, B, C] leaves [C, B] and
  // C takes slot 0.
  T* last = list.back();
  list.pop_back();
  if (last != &item) {
    list[slot] = last;
    last->slot_ = int(slot);
  }
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list, std::size_t& holes) {
  // Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's slot drops
  // from 2 to 1.
  if (holes == 0) return;
  std::size_t out = 0;
  for (T* item : list) {
    if (!item) continue;
    item->slot_ = int(out);
    list[out++] = item;
  }
  list.resize(out);
  holes = 0;
}

void AnimationSystem::Add(ClipPlayer& player) { AddTo(players_, player); }
void AnimationSystem::Remove(ClipPlayer& player) { RemoveFrom(players_, player_holes_, player); }
void AnimationSystem::Add(Animator& animator) { AddTo(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { RemoveFrom(animators_, animator_holes_, animator); }

namespace {
template <class T>
void AdvanceSafely(T& item, std::int64_t ticks, const char* type) {
  GuardedCall([&] { item.Advance(ticks); },
              [&] { return fmt::format("{}.Advance on {}", type, item.gameObject().Path()); });
}
}  // namespace

void AnimationSystem::Update() {
  const Time& time = world_.time();
  const std::int64_t game = time.GameTicks() - last_game_ticks_;
  const std::int64_t real = time.RealTicks() - last_real_ticks_;
  last_game_ticks_ = time.GameTicks();
  last_real_ticks_ = time.RealTicks();
  updating_ = true;
  // Animators far from every camera fall behind (their clocks go on).
  const std::vector<Camera*>* cameras = nullptr;
  for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
    Animator* a = animators_[i];
    if (!a || a->cull_distance_ <= 0.0f) continue;
    if (!cameras) cameras = &world_.Service<RenderWorld>().cameras();
    const glm::vec3 at = a->transform().Position();
    const float reach = a->cull_distance_ * a->cull_distance_;
    // With no living camera in reach the animator stays far, also when there are no cameras at
    // all. Squared lengths are compared, which spares a square root.
    bool far = true;
    for (const Camera* c : *cameras) {
      if (c->IsDestroyed()) continue;
      const glm::vec3 d = c->transform().Position() - at;
      if (glm::dot(d, d) <= reach) {
        far = false;
        break;
      }
    }
    a->far_ = far;
  }
  // Items added during the pass wait for the next frame.
  for (std::size_t i = 0, n = players_.size(); i < n; ++i) {
    ClipPlayer* p = players_[i];
    if (p) AdvanceSafely(*p, p->update_mode == AnimationUpdateMode::real_time ? real : game, "ClipPlayer");
  }
  for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
    Animator* a = animators_[i];
    if (a) AdvanceSafely(*a, a->update_mode == AnimationUpdateMode::real_time ? real : game, "Animator");
  }
  // From here on a removal swaps entries again, so the holes must be closed before anything else
  // touches the lists.
  updating_ = false;
  Compact(players_, player_holes_);
  Compact(animators_, animator_holes_);
}

void AnimationSystem::CatchUpUnseen() {
  for (Animator* a : animators_) {
    if (a) GuardedCall([&] { a->CatchUp(); }, [&] { return fmt::format("Animator.CatchUp on {}", a->gameObject().Path()); });
  }
}

}  // namespace lumi
