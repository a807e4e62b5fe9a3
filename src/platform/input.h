// Touches with finger ids and phases, in pixels with the origin at the
// bottom-left of the screen. The window feeds the mouse as finger 0; the
// simulation feeds scripted touches.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace lumi {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::began;
  glm::vec2 position{0.0f};
  glm::vec2 delta_position{0.0f};
  // Set when the user interface took this touch (a button was hit); the game
  // world ignores claimed touches.
  bool claimed_by_ui = false;
};

class Input {
 public:
  // ---- front ends: raw events, applied at the next frame's input phase.
  void FingerDown(int finger, glm::vec2 position);
  void FingerMove(int finger, glm::vec2 position);
  void FingerUp(int finger, glm::vec2 position);
  void FingerCancel(int finger);
  void SetScreenSize(int width, int height);

  // ---- the game.
  int TouchCount() const { return int(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[std::size_t(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int finger) const;
  int screen_width() const { return screen_width_; }
  int screen_height() const { return screen_height_; }
  glm::vec2 ScreenSize() const { return {float(screen_width_), float(screen_height_)}; }
  // Marks a touch of this frame as taken by the user interface.
  void Claim(int finger);
  bool IsClaimed(int finger) const;

  // ---- the frame loop.
  void BeginFrame();

 private:
  struct Event {
    enum class Kind { down, move, up, cancel } kind;
    int finger;
    glm::vec2 position;
  };
  struct Finger {
    int id;
    glm::vec2 position;
    glm::vec2 frame_start;
    bool down;
    bool began_this_frame;
    bool claimed;  // a touch the interface took keeps being the interface's
  };
  std::vector<Event> queue_;
  std::vector<Finger> fingers_;
  std::vector<TouchPhase> ends_scratch_;
  std::vector<bool> ended_scratch_;
  std::vector<Event> later_scratch_;
  std::vector<Touch> touches_;
  int screen_width_ = 1080;
  int screen_height_ = 1920;
};

}  // namespace lumi
