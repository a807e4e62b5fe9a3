/*
 * Finger events are queued as they arrive and turned into touches with phases once a frame.
 * BeginFrame applies the queue to the finger records, which live from frame to frame, and rebuilds
 * the touch list from them. FindTouch, Claim and IsClaimed work on that list, so the queueing
 * calls show no effect there until BeginFrame has run.
 */
#include "platform/input.h"

#include <algorithm>

namespace lumi {

void Input::FingerDown(int finger, glm::vec2 position) { queue_.push_back({Event::Kind::down, finger, position}); }
void Input::FingerMove(int finger, glm::vec2 position) { queue_.push_back({Event::Kind::move, finger, position}); }
void Input::FingerUp(int finger, glm::vec2 position) { queue_.push_back({Event::Kind::up, finger, position}); }
void Input::FingerCancel(int finger) { queue_.push_back({Event::Kind::cancel, finger, {}}); }

void Input::SetScreenSize(int width, int height) {
  screen_width_ = std::max(1, width);
  screen_height_ = std::max(1, height);
}

// The pointer goes into the touch list, which the next BeginFrame clears and refills, so it is
// good for this frame only.
const Touch* Input::FindTouch(int finger) const {
  for (const auto& t : touches_) {
    if (t.finger_id == finger) return &t;
  }
  return nullptr;
}

void Input::Claim(int finger) {
  for (auto& t : touches_) {
    if (t.finger_id == finger) t.claimed_by_ui = true;
  }
  // The touches are rebuilt each frame, so the claim is also kept on the finger, and its later
  // touches copy it.
  for (auto& f : fingers_) {
    if (f.id == finger) f.claimed = true;
  }
}

bool Input::IsClaimed(int finger) const {
  const Touch* t = FindTouch(finger);
  return t && t->claimed_by_ui;
}

void Input::BeginFrame() {
  touches_.clear();
  // Fingers that ended last frame are gone now.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; }),
                 fingers_.end());
  for (auto& f : fingers_) {
    f.frame_start = f.position;
    f.began_this_frame = false;
  }
  // Lists kept from frame to frame, so that a held finger costs no allocation.
  std::vector<TouchPhase>& ends = ends_scratch_;
  std::vector<bool>& ended = ended_scratch_;
  // Both lists run parallel to fingers_, so a down event has to add to all three.
  ends.assign(fingers_.size(), TouchPhase::stationary);
  ended.assign(fingers_.size(), false);
  // A finger that goes down and up within one frame still shows a "began"
  // frame: the release is kept for the next frame.
  std::vector<Event>& later = later_scratch_;
  later.clear();
  for (const Event& e : queue_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
    std::size_t index = std::size_t(it - fingers_.begin());
    switch (e.kind) {
      case Event::Kind::down:
        if (it == fingers_.end()) {
          fingers_.push_back({e.finger, e.position, e.position, true, true, false});
          ends.push_back(TouchPhase::stationary);
          ended.push_back(false);
        } else if (ended[index]) {
          // The finger lifted and came down again within one frame: the old touch shows its end
          // now, and the new one begins next frame, once the ended record is erased.
          later.push_back(e);
        }
        break;
      case Event::Kind::move:
        if (it != fingers_.end() && !ended[index]) it->position = e.position;
        break;
      case Event::Kind::up:
      case Event::Kind::cancel:
        if (it == fingers_.end()) break;
        if (it->began_this_frame) {
          later.push_back(e);
          break;
        }
        if (e.kind == Event::Kind::up) it->position = e.position;
        ends[index] = e.kind == Event::Kind::up ? TouchPhase::ended : TouchPhase::cancelled;
        ended[index] = true;
        break;
    }
  }
  queue_.swap(later);
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    Finger& f = fingers_[i];
    Touch t;
    t.finger_id = f.id;
    t.position = f.position;
    t.delta_position = f.position - f.frame_start;
    t.claimed_by_ui = f.claimed;
    // Began wins over movement: down at (10, 10) and a move to (14, 10) in one frame give began
    // with a delta of (4, 0).
    if (f.began_this_frame) {
      t.phase = TouchPhase::began;
    } else if (ended[i]) {
      t.phase = ends[i];
      // The record stays until the next BeginFrame erases it, so the final phase is seen for one
      // frame.
      f.down = false;
    } else if (t.delta_position != glm::vec2(0.0f)) {
      t.phase = TouchPhase::moved;
    } else {
      t.phase = TouchPhase::stationary;
    }
    touches_.push_back(t);
  }
}

}  // namespace lumi
