// Where the game's portrait picture sits on a screen of any shape, and the
// pointers of a front end as the engine's fingers. The window and the web
// page share both: the picture keeps the phone's 9:16 shape with dark bars
// beside or above it, and pointer positions come in as the screen's pixels
// from its top-left and go to the game as pixels of its picture from the
// bottom-left.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace lumi {

class Input;

struct PortraitScreen {
  static constexpr float kAspect = 9.0f / 16.0f;  // width over height
  int screen_w = 1, screen_h = 1;                 // pixels
  int x = 0, y = 0, w = 1, h = 1;                 // the picture, from the bottom-left

  // The largest 9:16 picture on a `width` × `height` screen, centred. A
  // screen of no size keeps the last layout.
  void Fit(int width, int height);
  // A point in screen pixels from the top-left, in picture pixels from the
  // bottom-left (outside the picture when it lies on a bar).
  glm::vec2 ToGame(glm::vec2 screen_point) const;
  bool Inside(glm::vec2 game_point) const;
  glm::vec2 Clamp(glm::vec2 game_point) const;
};

// The pointers that are down (the mouse, each finger on the glass) and the
// engine finger each one is. The mouse is always finger 0; a touch takes the
// lowest finger id free when it lands, as a phone numbers its touches.
class PointerFingers {
 public:
  static constexpr long kMouse = -1;  // the mouse's pointer id; touches use theirs

  explicit PointerFingers(Input& input) : input_(input) {}
  // False (and nothing sent) when the pointer is already down, or for the
  // mouse while a touch holds finger 0.
  bool Down(long pointer, glm::vec2 game_point);
  void Move(long pointer, glm::vec2 game_point);
  void Up(long pointer, glm::vec2 game_point);
  // Taken away by the system (the page hidden, the touch cancelled): no
  // release, a cancelled phase.
  void Cancel(long pointer);
  void CancelAll();
  // The engine finger of a pointer that is down, else −1.
  int FingerOf(long pointer) const;
  bool any_down() const { return !held_.empty(); }

 private:
  struct Held {
    long pointer;
    int finger;
  };
  Input& input_;
  std::vector<Held> held_;
};

}  // namespace lumi
