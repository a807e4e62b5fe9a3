// The command-line tool of the web build runs under node, which has no
// window: `lumi play` there says so and runs the game headless, as on a
// desktop without a display. The game's window on the web is its page.
#include "app/window_front_end.h"

namespace lumi::app {

int RunWindow(const WindowOptions& /*options*/, std::string& no_window) {
  no_window = "the web build's command-line tool runs under node, which has no window (the game is index.html)";
  return -1;
}

}  // namespace lumi::app
