/*
 * Fits a 9:16 picture into a screen, turns screen points into picture points, and gives pointers
 * the finger ids that Input is told about. Fit has to run before the point conversions mean
 * anything, since they read the layout it stores. PointerFingers works from one list of held
 * pointers: Down adds to it, Up and the cancels remove from it, and events of a pointer not in it
 * are dropped.
 */
#include "frontend/portrait_screen.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace lumi {

void PortraitScreen::Fit(int width, int height) {
  if (width <= 0 || height <= 0) return;
  screen_w = width;
  screen_h = height;
  // On a 1920 × 1080 screen the height rules: h = 1080, w = lround(607.5) = 608, and x = (1920 −
  // 608) / 2 = 656.
  if (float(width) / float(height) > kAspect) {
    h = height;
    w = std::max(1, int(std::lround(float(height) * kAspect)));
  } else {
    w = width;
    h = std::max(1, int(std::lround(float(width) / kAspect)));
  }
  w = std::min(w, width);
  h = std::min(h, height);
  x = (width - w) / 2;
  y = (height - h) / 2;
}

// Flips y first, then takes off the bars: with that layout the screen point (656, 1080) becomes
// (0, 0).
glm::vec2 PortraitScreen::ToGame(glm::vec2 p) const { return {p.x - float(x), float(screen_h) - p.y - float(y)}; }

bool PortraitScreen::Inside(glm::vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x <= float(w) && p.y <= float(h); }

glm::vec2 PortraitScreen::Clamp(glm::vec2 p) const {
  return glm::clamp(p, glm::vec2(0.0f), glm::vec2(float(w), float(h)));
}

bool PointerFingers::Down(long pointer, glm::vec2 p) {
  if (FingerOf(pointer) >= 0) return false;
  int finger = 0;
  if (pointer == kMouse) {
    // The mouse has no other id to fall back on, so it is refused here where a touch would count
    // upwards.
    if (std::any_of(held_.begin(), held_.end(), [](const Held& h) { return h.finger == 0; })) return false;
  } else {
    while (std::any_of(held_.begin(), held_.end(), [finger](const Held& h) { return h.finger == finger; })) ++finger;
  }
  held_.push_back({pointer, finger});
  input_.FingerDown(finger, p);
  return true;
}

void PointerFingers::Move(long pointer, glm::vec2 p) {
  const int finger = FingerOf(pointer);
  if (finger >= 0) input_.FingerMove(finger, p);
}

void PointerFingers::Up(long pointer, glm::vec2 p) {
  auto it = std::find_if(held_.begin(), held_.end(), [pointer](const Held& h) { return h.pointer == pointer; });
  if (it == held_.end()) return;
  input_.FingerUp(it->finger, p);
  held_.erase(it);
}

void PointerFingers::Cancel(long pointer) {
  auto it = std::find_if(held_.begin(), held_.end(), [pointer](const Held& h) { return h.pointer == pointer; });
  if (it == held_.end()) return;
  input_.FingerCancel(it->finger);
  held_.erase(it);
}

void PointerFingers::CancelAll() {
  for (const Held& h : held_) input_.FingerCancel(h.finger);
  held_.clear();
}

int PointerFingers::FingerOf(long pointer) const {
  auto it = std::find_if(held_.begin(), held_.end(), [pointer](const Held& h) { return h.pointer == pointer; });
  return it == held_.end() ? -1 : it->finger;
}

}  // namespace lumi
