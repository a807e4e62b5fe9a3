// The animation system: one pass a frame over every playing clip player and
// every enabled animator, after the routines and before LateTick, so late
// game code (the bone placement that stretches legs and neck, cameras) sees
// this frame's poses.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/world.h"

namespace lumi {

class Animator;
class ClipPlayer;

class AnimationSystem final : public WorldService {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(ClipPlayer& player);
  void Remove(ClipPlayer& player);
  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t player_count() const { return players_.size() - player_holes_; }
  std::size_t animator_count() const { return animators_.size() - animator_holes_; }

  // Advances everything by this frame's game or real ticks.
  void Update();
  // Every animator's bones to the pose of this moment, also those nobody
  // sees (before the scene is written out or photographed).
  void CatchUpUnseen();

 private:
  template <class T>
  void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  void RemoveFrom(std::vector<T*>& list, std::size_t& holes, T& item);
  template <class T>
  void Compact(std::vector<T*>& list, std::size_t& holes);

  World& world_;
  int hook_ = 0;
  std::int64_t last_game_ticks_ = 0;
  std::int64_t last_real_ticks_ = 0;
  bool updating_ = false;
  std::vector<ClipPlayer*> players_;
  std::vector<Animator*> animators_;
  std::size_t player_holes_ = 0;
  std::size_t animator_holes_ = 0;
};

}  // namespace lumi
