// The window's own layers over the game, which no scene authors: the
// advert the local SDK is showing (a countdown and a close button; closing
// early forfeits the reward), the privacy page, the cross-promotion banner,
// the question before quitting, and the stats figures of `lumi play
// --stats`. Built as a draw list each frame, with the buttons' places kept
// for the clicks of the same frame.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/ui/rect_layout.h"

namespace lumi {
class World;
namespace render {
class GlyphAtlas;
class UiDrawList;
class UiIcons;
}  // namespace render

// The numbers the stats overlay shows.
struct WindowFrameFigures {
  double fps = 0;
  double frame_ms = 0;  // whole frame, pacing wait left out
  double logic_ms = 0;  // the world's step
  double draw_ms = 0;   // drawing until the picture is done
  int visible_primitives = 0;
  int culled_primitives = 0;
  int draw_batches = 0;
  int interface_elements = 0;
};

class WindowOverlays {
 public:
  enum class Action { none, blocked, close_advert, close_privacy, quit, keep_playing };

  // Lays out what shows now over a game picture of `size` pixels;
  // `asking_quit` shows the question.
  void Build(World& world, glm::vec2 size, bool asking_quit, render::UiDrawList& list, render::GlyphAtlas& glyphs,
             const render::UiIcons& icons);
  // The stats figures in the top-left corner; they take no touches.
  static void BuildStats(const WindowFrameFigures& figures, glm::vec2 size, render::UiDrawList& list,
                         render::GlyphAtlas& glyphs, const render::UiIcons& icons);
  // True when an overlay covers the game, so touches do not reach it.
  bool covers_game() const { return covers_game_; }
  // What a click at `point` (pixels, origin bottom-left) does, by the last
  // Build; `blocked` when it lands on a covering overlay but no button.
  Action Click(glm::vec2 point) const;
  // Where the button doing `action` lies, by the last Build; false when
  // none shows (for tests that tap it as a player would).
  bool RectOf(Action action, UiRect& out) const;
  // Carries out a click's action on the world (closing the advert or the
  // privacy page); quitting is the window's business. True when it acted.
  static bool Apply(World& world, Action action);

 private:
  struct Hit {
    UiRect rect;
    Action action;
  };
  void Button(render::UiDrawList& list, render::GlyphAtlas& glyphs, const render::UiIcons& icons, const UiRect& rect,
              const std::string& text, unsigned color, Action action, float scale);
  std::vector<Hit> hits_;
  bool covers_game_ = false;
};

}  // namespace lumi
