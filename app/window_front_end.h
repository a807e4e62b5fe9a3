// The game in a window: a portrait GLFW window with an OpenGL 3.3 context,
// the mouse as the player's finger, sound through the default device, the
// adverts and the privacy page over the game, F12 for a screenshot and a
// question before quitting. It owns the frame loop: events, the world's
// step, drawing, pacing to the target frame rate.
#pragma once

#include <cstdint>
#include <string>

namespace lumi::app {

struct WindowOptions {
  std::string content_dir;
  std::string data_dir;
  std::string scene = "_index";
  int width = 450;  // the window's size in screen units; portrait by default
  int height = 800;
  bool stats = false;  // the frame figures over the game
  // For tools and tests: close after this many frames (−1: when the player
  // quits), writing a screenshot of the last one first when a path is given.
  std::int64_t frames = -1;
  std::string screenshot_path;
  std::uint64_t seed = 1;  // of the random streams; logged
};

// Runs the game until the player quits. Returns the exit code, or −1 when
// no window can be made here (no display, no OpenGL 3.3), with the reason
// in `no_window`, so the caller can run the game headless instead.
int RunWindow(const WindowOptions& options, std::string& no_window);

}  // namespace lumi::app
