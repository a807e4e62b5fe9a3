/*
 * Draws the window's layers over the game picture through a UI draw list, in pixels with the
 * origin at the bottom left. Build reads the local SDK's state, adds panels and text from the
 * lowest layer to the topmost, and records a rectangle and an action for the places that answer
 * clicks. Click and RectOf search that record backwards, so they speak for the latest Build and
 * must come after it. Apply carries the chosen action to the SDK, and the next Build shows the
 * outcome. BuildStats keeps no state and records nothing to click.
 */
#include "frontend/window_overlays.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/sdk/sdks.h"
#include "platform/world.h"
#include "render/ui_draw_list.h"

namespace lumi {

namespace {

// Red is the highest byte and alpha the lowest, so 0x000000A0 is black with alpha 160/255, about
// 0.63.
Color Rgba(unsigned v) {
  return {float((v >> 24) & 0xFF) / 255.0f, float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
          float(v & 0xFF) / 255.0f};
}

UiRect Centred(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// Wrapping is on by default; a caller that wants its lines kept whole must switch it off, as
// BuildStats does.
TextSettings Text(float size, HorizontalAlignment h = HorizontalAlignment::center,
                  VerticalAlignment v = VerticalAlignment::middle) {
  TextSettings s;
  s.font_size = size;
  s.horizontal = h;
  s.vertical = v;
  s.wrap = true;
  return s;
}

}  // namespace

// Draws the button and records its place in one go, so what is seen and what can be clicked stay
// the same rectangle. `scale` affects only the lettering: `rect` must already be scaled. The
// letters stop shrinking at 13 pixels, to stay readable in a small window.
void WindowOverlays::Button(render::UiDrawList& list, render::GlyphAtlas& glyphs, const render::UiIcons& icons,
                            const UiRect& rect, const std::string& text, unsigned color, Action action, float scale) {
  list.AddPanel(rect, Rgba(color), rect.size().y * 0.5f);
  list.AddText("<b>" + text + "</b>", rect, Text(std::max(13.0f, 46.0f * scale)), Color::White(), glyphs, icons);
  hits_.push_back({rect, action});
}

void WindowOverlays::Build(World& world, glm::vec2 size, bool asking_quit, render::UiDrawList& list,
                           render::GlyphAtlas& glyphs, const render::UiIcons& icons) {
  // Places from the previous frame must go first, or a button no longer drawn would still answer
  // clicks.
  hits_.clear();
  covers_game_ = false;
  // Sizes are written for the 1080 × 1920 reference screen, like the
  // canvases, and scaled with the picture.
  const float s = std::sqrt(std::max(1.0f, size.x) / 1080.0f * std::max(1.0f, size.y) / 1920.0f);
  // The scale is the geometric mean of the two ratios: 540 × 960 gives 0.5, while 1920 × 1080
  // gives 1 because the wider side makes up for the lower one. The floor of 1 pixel keeps it above
  // zero for an empty window.
  const glm::vec2 centre = size * 0.5f;
  LocalSdks& sdk = world.Service<Sdks>().local();

  // The banner lies along the bottom edge and swallows clicks on itself, but leaves `covers_game_`
  // alone, so the game above it can still be played.
  if (sdk.cross_promotion_shown()) {
    UiRect banner{{0, 0}, {size.x, 170 * s}};
    list.AddPanel(banner, Rgba(0xFFFFFFEE));
    list.AddIcon(Centred({110 * s, 85 * s}, glm::vec2(110 * s)), "icon_star", Color::White(), icons);
    list.AddText("<b>More games</b> you might like", {{200 * s, 0}, {size.x - 40 * s, 170 * s}},
                 Text(std::max(12.0f, 44 * s), HorizontalAlignment::left), Rgba(0x2B2D42FF), glyphs, icons);
    hits_.push_back({banner, Action::blocked});
  }

  // The advert goes before the privacy page: with both open only the advert is drawn, and the page
  // appears once the advert has gone.
  if (auto advert = sdk.advert_on_screen()) {
    covers_game_ = true;
    list.AddPanel({{0, 0}, size}, Rgba(0x0E0F1AF4));
    // The card keeps a margin when the window is too small for its full size: at 1920 × 1080 the
    // scale is 1 and the height is cut from 1250 to 1000.
    const glm::vec2 card_size(std::min(size.x - 40 * s, 920 * s), std::min(size.y - 80 * s, 1250 * s));
    UiRect card = Centred(centre, card_size);
    list.AddPanel(card, Rgba(0x262A55FF), 60 * s);
    const bool rewarded = advert->unit == AdUnitKind::rewarded_video;
    const float top = card.max.y;
    list.AddText("<b>Advert</b>", {{card.min.x, top - 200 * s}, {card.max.x, top - 60 * s}},
                 Text(std::max(16.0f, 84 * s)), Color::White(), glyphs, icons);
    list.AddText(fmt::format("{}<br><color=#9AA3D9><size=80%>{}</size></color>",
                             rewarded ? "<sprite=4> Rewarded video" : "Advert break", advert->placement),
                 {{card.min.x, top - 360 * s}, {card.max.x, top - 200 * s}}, Text(std::max(12.0f, 46 * s)),
                 Rgba(0xDDE1FFFF), glyphs, icons);
    // Rounded up, so the last 0.2 seconds still read 1 and 0 appears only when the time is over.
    const int left = int(std::ceil(std::max(0.0, advert->seconds_left)));
    list.AddText(fmt::format("<b>{}</b>", left), Centred(centre + glm::vec2(0, -20 * s), glm::vec2(600, 320) * s),
                 Text(std::max(30.0f, 260 * s)), Color::White(), glyphs, icons);
    // The played share of the advert: 7.5 seconds left of 30 gives 0.75 and fills 525 of the bar's
    // 700 units. An advert without a duration counts as played, which also avoids dividing by
    // zero.
    const float done = advert->duration_seconds > 0
                           ? float(std::clamp(1.0 - advert->seconds_left / advert->duration_seconds, 0.0, 1.0))
                           : 1.0f;
    UiRect bar = Centred(centre + glm::vec2(0, -250 * s), glm::vec2(700, 30) * s);
    list.AddPanel(bar, Rgba(0x3B4080FF), 15 * s);
    list.AddPanel({bar.min, {bar.min.x + bar.size().x * done, bar.max.y}}, Rgba(0xFF6FA8FF), 15 * s);
    list.AddText(rewarded ? "Watch to the end for your reward" : "The game goes on in a moment",
                 {{card.min.x + 40 * s, card.min.y + 60 * s}, {card.max.x - 40 * s, card.min.y + 220 * s}},
                 Text(std::max(12.0f, 42 * s)), Rgba(0xB8BEEEFF), glyphs, icons);
    // The close button sits on the card's corner; a rewarded video closed
    // early pays nothing, and says so.
    UiRect close = Centred({card.max.x - 80 * s, card.max.y - 80 * s}, glm::vec2(112 * s));
    list.AddPanel(close, Rgba(0xFFFFFFFF), 56 * s);
    list.AddText("<b>\xC3\x97</b>", close, Text(std::max(14.0f, 80 * s)), Rgba(0x262A55FF), glyphs, icons);
    if (rewarded) {
      list.AddText("<size=80%>no reward</size>",
                   Centred({close.center().x, close.min.y - 34 * s}, glm::vec2(260, 60) * s),
                   Text(std::max(10.0f, 36 * s)), Rgba(0x9AA3D9FF), glyphs, icons);
    }
    // A little larger than it looks, as a thumb needs.
    hits_.push_back({{close.min - glm::vec2(24 * s), close.max + glm::vec2(24 * s)}, Action::close_advert});
  } else if (sdk.privacy_policy_open()) {
    covers_game_ = true;
    list.AddPanel({{0, 0}, size}, Rgba(0xF4F5FAFF));
    list.AddText("<b>Privacy policy</b>", {{60 * s, size.y - 260 * s}, {size.x - 60 * s, size.y - 80 * s}},
                 Text(std::max(16.0f, 80 * s)), Rgba(0x2B2D42FF), glyphs, icons);
    list.AddText(
        "This page shows the publisher's privacy policy on a phone.<br><br>This desktop build sends nothing "
        "anywhere: adverts and analytics are played out on this computer and written to sdk_events.jsonl in the "
        "game's data folder.",
        {{80 * s, size.y * 0.35f}, {size.x - 80 * s, size.y - 300 * s}},
        Text(std::max(12.0f, 44 * s), HorizontalAlignment::left, VerticalAlignment::top), Rgba(0x4A4E69FF), glyphs,
        icons);
    Button(list, glyphs, icons, Centred({centre.x, 220 * s}, glm::vec2(520, 140) * s), "Close", 0x6C5CE7FF,
           Action::close_privacy, s);
  }

  // Not part of the chain above: the question is added after any advert or privacy page, so it is
  // drawn over them and its buttons are found first by Click.
  if (asking_quit) {
    covers_game_ = true;
    list.AddPanel({{0, 0}, size}, Rgba(0x000000A0));
    UiRect card = Centred(centre, glm::vec2(std::min(size.x - 40 * s, 860 * s), 560 * s));
    list.AddPanel(card, Rgba(0xFFFFFFFF), 56 * s);
    list.AddText("<b>Quit Lumi?</b>", {{card.min.x, card.max.y - 220 * s}, {card.max.x, card.max.y - 40 * s}},
                 Text(std::max(16.0f, 76 * s)), Rgba(0x2B2D42FF), glyphs, icons);
    list.AddText("Esc plays on, Enter quits", {{card.min.x, card.max.y - 300 * s}, {card.max.x, card.max.y - 210 * s}},
                 Text(std::max(11.0f, 38 * s)), Rgba(0x8D90A6FF), glyphs, icons);
    // Two equal buttons with 40 units at each side and between them: a card 860 wide leaves 740,
    // so each gets 370.
    const float w = (card.size().x - 120 * s) * 0.5f;
    Button(list, glyphs, icons,
           {{card.min.x + 40 * s, card.min.y + 50 * s}, {card.min.x + 40 * s + w, card.min.y + 190 * s}},
           "Keep playing", 0x6C5CE7FF, Action::keep_playing, s);
    Button(list, glyphs, icons,
           {{card.max.x - 40 * s - w, card.min.y + 50 * s}, {card.max.x - 40 * s, card.min.y + 190 * s}}, "Quit",
           0xFF6FA8FF, Action::quit, s);
  }
}

void WindowOverlays::BuildStats(const WindowFrameFigures& f, glm::vec2 size, render::UiDrawList& list,
                                render::GlyphAtlas& glyphs, const render::UiIcons& icons) {
  const float s = std::sqrt(std::max(1.0f, size.x) / 1080.0f * std::max(1.0f, size.y) / 1920.0f);
  {
    // Logic's part of the measured work: 2 ms of logic and 6 ms of drawing give 25%. With nothing
    // measured yet it is 0 instead of a division by zero.
    const double share = f.logic_ms + f.draw_ms > 0 ? 100.0 * f.logic_ms / (f.logic_ms + f.draw_ms) : 0.0;
    std::string text = fmt::format(
        "<b>{:.0f} fps</b>  {:.1f} ms a frame<br>logic {:.2f} ms ({:.0f}%)  drawing {:.2f} ms<br>"
        "{} shown, {} culled, {} draws<br>{} interface elements",
        f.fps, f.frame_ms, f.logic_ms, share, f.draw_ms, f.visible_primitives, f.culled_primitives, f.draw_batches,
        f.interface_elements);
    const float font = std::max(11.0f, 30 * s);
    // The panel is sized from the font, not from the text: 5.6 font heights hold the four lines
    // and the half-font padding above and below. A new line in the text needs a taller panel.
    UiRect panel{{8, size.y - 8 - font * 5.6f}, {std::min(size.x - 8, 8 + font * 22.0f), size.y - 8}};
    list.AddPanel(panel, Rgba(0x000000A0), font * 0.4f);
    TextSettings settings = Text(font, HorizontalAlignment::left, VerticalAlignment::top);
    // A wrapped line would push the last ones out of the panel's fixed height.
    settings.wrap = false;
    list.AddText(text, {panel.min + glm::vec2(font * 0.5f), panel.max - glm::vec2(font * 0.5f)}, settings,
                 Color::White(), glyphs, icons);
  }
}

WindowOverlays::Action WindowOverlays::Click(glm::vec2 point) const {
  // The last added lies on top.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (it->rect.Contains(point)) return it->action;
  }
  // No recorded place was hit. `none` tells the caller that the click belongs to the game.
  return covers_game_ ? Action::blocked : Action::none;
}

// Searches in the same order as Click, so when several places share an action the topmost is
// given. `out` is left untouched when the result is false.
bool WindowOverlays::RectOf(Action action, UiRect& out) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (it->action == action) {
      out = it->rect;
      return true;
    }
  }
  return false;
}

// Only the two closing actions reach the SDK. The others, quit and keep_playing among them, return
// false and are left to the caller.
bool WindowOverlays::Apply(World& world, Action action) {
  LocalSdks& sdk = world.Service<Sdks>().local();
  switch (action) {
    case Action::close_advert:
      return sdk.CloseAdvertNow();
    case Action::close_privacy:
      if (!sdk.privacy_policy_open()) return false;
      sdk.ClosePrivacyPolicy();
      return true;
    default:
      return false;
  }
}

}  // namespace lumi
