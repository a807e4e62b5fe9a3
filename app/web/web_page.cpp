// The game in a web page: the same world, renderer, sound and overlays as
// the window, driven by the browser. A full-window canvas draws the portrait
// picture at the device's own pixel density; touches (each finger its own
// engine finger, cancelled ones cancelled) and the mouse (finger 0) come from
// the page's events; the data folder is the browser's IndexedDB, read before
// the game starts and written back after every save; sound starts with the
// first touch, as browsers allow; the privacy page opens in a new tab.
//
// The page's script (pre.js) mounts the data folder and offers the hooks a
// test or the player uses: a save file dropped onto the page, where a button
// is, the save as text.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontend/autoplay.h"
#include "frontend/portrait_screen.h"
#include "frontend/window_overlays.h"
#include "persistence/save_transfer.h"
#include "player/lumi_character_controller_widget.h"
#include "platform/audio/audio.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/sdk/sdks.h"
#include "platform/storage.h"
#include "platform/test_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"
#include "render/gl_api.h"
#include "render/gl_render_service.h"
#include "render/gl_renderer.h"
#include "render/ui_draw_list.h"
#include "sound/openal_sound_output.h"

// ---- the page's side (pre.js defines Module.lumiPage).
EM_JS(void, lumi_js_data_changed, (), { Module.lumiPage.dataChanged(); });
EM_JS(void, lumi_js_started, (), { Module.lumiPage.started(); });
EM_JS(void, lumi_js_fail, (const char* text), { Module.lumiPage.fail(UTF8ToString(text)); });
EM_JS(int, lumi_js_open_tab, (const char* url), { return Module.lumiPage.openTab(UTF8ToString(url)) ? 1 : 0; });
EM_JS(int, lumi_js_software_gl, (), { return Module.lumiPage.softwareGl() ? 1 : 0; });
// A parameter of the page's address ("" when absent), in memory the caller frees.
EM_JS(char*, lumi_js_url_parameter, (const char* name), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  var size = lengthBytesUTF8(value) + 1;
  var at = _malloc(size);
  stringToUTF8(value, at, size);
  return at;
});

namespace lumi::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";
constexpr const char* kPrivacyPage = "privacy.html";
// However long the page was away (a background tab), the game clock moves
// on by at most this much in one frame.
constexpr double kLongestStep = 0.1;

// The data folder in IndexedDB: every removal or rename is followed by a
// write-back of the folder (the page coalesces them), so a save (written to
// a temporary file, then renamed over the old one) is in the browser's
// storage moments after the game made it.
class PageFileOperations final : public FileOperations {
 public:
  bool Remove(const std::string& path, std::string& error) override {
    return Changed(FileOperations::Remove(path, error));
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    return Changed(FileOperations::Rename(from, to, error));
  }

 private:
  static bool Changed(bool ok) {
    lumi_js_data_changed();
    return ok;
  }
};

struct Page {
  std::unique_ptr<World> world;
  std::unique_ptr<render::GlRenderer> renderer;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  WindowOverlays overlays;
  render::UiDrawList overlay_list;
  PortraitScreen screen;
  std::unique_ptr<PointerFingers> fingers;
  double css_w = 1, css_h = 1;  // the canvas in CSS pixels
  double last_ms = 0;
  std::int64_t frames = 0;
  // `?autoplay=good|bad` (and `&answers=1,2,video`): the game plays itself
  // as `lumi sim --autoplay` does; the page's own pointers then reach only
  // the overlays.
  std::unique_ptr<AutoplayDriver> autoplay;
  bool sound_tried = false;
  bool stopped = false;  // a save being taken in: the page reloads
  std::string answer;    // the last hook's text, kept for the page to copy
  // Milliseconds of each frame since the figures were last read: the
  // world's step, and drawing until the commands are handed to the browser.
  std::vector<float> logic_ms, draw_ms;
};

Page* g_page = nullptr;

// A point in CSS pixels from the canvas's top-left, in game pixels.
glm::vec2 ToGame(const Page& p, double x, double y) {
  const double sx = double(p.screen.screen_w) / std::max(1.0, p.css_w);
  const double sy = double(p.screen.screen_h) / std::max(1.0, p.css_h);
  return p.screen.ToGame({float(x * sx), float(y * sy)});
}

// Sound may only start inside the player's first touch or click.
void StartSound(Page& p) {
  if (p.sound_tried) return;
  p.sound_tried = true;
  World& w = *p.world;
  std::string error;
  if (auto out = sound::OpenAlSoundOutput::OpenDevice(error)) {
    const int clips = out->Prepare(w.content());
    Log::Info("Sound: {} clips ready on {}", clips, out->device_name());
    w.Service<Audio>().SetOutput(std::move(out));
  } else {
    Log::Once("sound:none", fmt::format("No sound device ({}): the game runs silent", error));
  }
}

// A pointer landing: an overlay's button takes it first, as in the window;
// off the picture (on a bar) it is nobody's.
void PointerDown(Page& p, long pointer, glm::vec2 at) {
  StartSound(p);
  const WindowOverlays::Action hit = p.overlays.Click(at);
  if (hit != WindowOverlays::Action::none) {
    WindowOverlays::Apply(*p.world, hit);
    return;
  }
  if (!p.screen.Inside(at) || p.autoplay) return;
  p.fingers->Down(pointer, at);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  Page& p = *static_cast<Page*>(data);
  if (p.stopped) return EM_TRUE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // Browser touch ids are their own; the mouse's id is kept apart.
    const long pointer = t.identifier < 0 ? PointerFingers::kMouse - 1 - t.identifier : t.identifier;
    const glm::vec2 at = ToGame(p, double(t.targetX), double(t.targetY));
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        PointerDown(p, pointer, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        p.fingers->Move(pointer, p.screen.Clamp(at));
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        p.fingers->Up(pointer, p.screen.Clamp(at));
        break;
      default:
        p.fingers->Cancel(pointer);
        break;
    }
  }
  // Handled here: no scrolling, no zoom, no mouse events made up after it.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  Page& p = *static_cast<Page*>(data);
  if (p.stopped || e->button != 0) return EM_FALSE;
  // The canvas fills the window from its top-left, so window coordinates
  // are the canvas's; the window hears moves and releases off the canvas.
  const glm::vec2 at = ToGame(p, double(e->clientX), double(e->clientY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      PointerDown(p, PointerFingers::kMouse, at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      p.fingers->Move(PointerFingers::kMouse, p.screen.Clamp(at));
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      p.fingers->Up(PointerFingers::kMouse, p.screen.Clamp(at));
      return EM_FALSE;
    default:
      return EM_FALSE;
  }
}

// The page losing focus or going to the background takes every finger away.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
  static_cast<Page*>(data)->fingers->CancelAll();
  return EM_FALSE;
}
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  if (e->hidden) static_cast<Page*>(data)->fingers->CancelAll();
  return EM_FALSE;
}

// The canvas's drawing buffer follows its size on the page times the
// device's pixel ratio, so a phone's picture is as sharp as its screen.
void FitCanvas(Page& p) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
  p.css_w = std::max(1.0, w);
  p.css_h = std::max(1.0, h);
  const int pixels_w = std::max(1, int(std::lround(p.css_w * ratio)));
  const int pixels_h = std::max(1, int(std::lround(p.css_h * ratio)));
  if (pixels_w != p.screen.screen_w || pixels_h != p.screen.screen_h) {
    emscripten_set_canvas_element_size(kCanvas, pixels_w, pixels_h);
    p.screen.Fit(pixels_w, pixels_h);
  }
}

// The privacy page is the publisher's web page: on the web it opens in a
// new tab and the game plays on. Should the browser refuse the tab, the
// window's page over the game shows instead, with its Close button.
void OpenPrivacyTab(Page& p) {
  LocalSdks& sdk = p.world->Service<Sdks>().local();
  static bool refused = false;
  if (!sdk.privacy_policy_open()) {
    refused = false;
    return;
  }
  if (refused) return;
  if (lumi_js_open_tab(kPrivacyPage)) {
    Log::Info("Privacy page opened in a new tab");
    sdk.ClosePrivacyPolicy();
  } else {
    refused = true;
    Log::Info("Privacy page: the browser refused a new tab; shown over the game");
  }
}

void Frame() {
  Page& p = *g_page;
  if (p.stopped) return;
  World& w = *p.world;
  const double now = emscripten_get_now();
  const double real = std::min(kLongestStep, std::max(0.0, (now - p.last_ms) / 1000.0));
  p.last_ms = now;

  FitCanvas(p);
  w.input().SetScreenSize(p.screen.w, p.screen.h);
  if (p.autoplay) {
    p.autoplay->Step();
    if (!p.autoplay->failure().empty()) {
      Log::Info("Autoplay stopped: {}", p.autoplay->failure());
      p.autoplay.reset();
    } else if (p.autoplay->finished()) {
      p.autoplay.reset();
    }
  }
  w.StepFrame(Time::SecondsToTicks(real));
  OpenPrivacyTab(p);
  const double stepped = emscripten_get_now();

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, p.screen.screen_w, p.screen.screen_h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.02f, 0.02f, 0.04f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  p.renderer->DrawScreen(w, p.screen.x, p.screen.y, p.screen.w, p.screen.h);
  p.overlay_list.Clear();
  const glm::vec2 size{float(p.screen.w), float(p.screen.h)};
  p.overlays.Build(w, size, false, p.overlay_list, p.renderer->ui().glyphs(), p.renderer->ui().icons());
  // An advert or page coming up over the game takes the fingers away.
  if (p.overlays.covers_game()) p.fingers->CancelAll();
  p.renderer->ui().DrawList(p.overlay_list, p.screen.x, p.screen.y, p.screen.w, p.screen.h);
  if (++p.frames == 1) lumi_js_started();
  if (p.logic_ms.size() < 36000) {  // ten minutes' worth unread is plenty
    p.logic_ms.push_back(float(stepped - now));
    p.draw_ms.push_back(float(emscripten_get_now() - stepped));
  }
}

// The first active button of that name, as the player would find it.
const UiElement* FindButton(World& w, const std::string& name) {
  std::vector<Button*> buttons;
  w.FindAll<Button>(buttons, false);
  const std::vector<UiElement>& elements = w.Service<UiService>().BuildElements();
  for (Button* b : buttons) {
    if (b->gameObject().name() != name || !b->gameObject().active_in_hierarchy()) continue;
    auto e = std::find_if(elements.begin(), elements.end(),
                          [&](const UiElement& x) { return x.object == &b->gameObject(); });
    if (e != elements.end()) return &*e;
  }
  return nullptr;
}

int Start() {
  // The page lives as long as the program: the browser's event handlers
  // and the frame loop reach it from the first handler registered.
  g_page = new Page();
  Page& p = *g_page;
  Log::SetStream(LogStream::standard_output);  // the browser's console

  WorldOptions wo;
  wo.content_dir = kContentDir;
  wo.data_dir = kDataDir;
  p.world = std::make_unique<World>(wo);
  World& w = *p.world;
  w.storage().SetOperations(std::make_shared<PageFileOperations>());
  std::string error;
  if (!w.content().Exists() || !w.storage().Prepare(error)) {
    lumi_js_fail(fmt::format("The game's files are missing from this page ({})", error).c_str());
    return 1;
  }

  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  // Smoothed edges cost a software renderer twice the frame; there the page
  // draws without them, as the window does.
  const bool software = lumi_js_software_gl() != 0;
  a.antialias = software ? EM_FALSE : EM_TRUE;
  a.premultipliedAlpha = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  p.context = emscripten_webgl_create_context(kCanvas, &a);
  if (p.context <= 0 || emscripten_webgl_make_context_current(p.context) != EMSCRIPTEN_RESULT_SUCCESS) {
    lumi_js_fail("This browser cannot show Lumi: it offers no WebGL 2.");
    return 1;
  }
  p.renderer = std::make_unique<render::GlRenderer>();
  if (!p.renderer->Init(error)) {
    lumi_js_fail(fmt::format("This browser cannot show Lumi: {}", error).c_str());
    return 1;
  }
  Log::Info("Page: {} on {}{}", p.renderer->context().version, p.renderer->context().renderer,
            software ? " (software: no smoothed edges)" : "");
  render::GlRenderer* gl = p.renderer.get();
  w.Service<RenderWorld>().SetRenderService(std::make_unique<render::GlRenderService>(w, [gl] { return gl; }));
  w.Service<Sdks>().local().SetLineListener([](std::string_view line) { Log::Info("sdk {}", line); });

  p.fingers = std::make_unique<PointerFingers>(w.input());
  FitCanvas(p);
  emscripten_set_touchstart_callback(kCanvas, &p, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, &p, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, &p, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, &p, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, &p, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnBlur);
  emscripten_set_visibilitychange_callback(&p, EM_FALSE, OnVisibility);

  std::string autoplay_error;
  char* mode = lumi_js_url_parameter("autoplay");
  char* answers = lumi_js_url_parameter("answers");
  AutoplayOptions autoplay;
  if (*mode && !AutoplayOptions::Parse(mode, answers, autoplay, autoplay_error)) {
    Log::Info("Autoplay: not started: {}", autoplay_error);
  } else if (*mode) {
    p.autoplay = std::make_unique<AutoplayDriver>(w, std::move(autoplay));
    Log::Info("Autoplay: plays {}", mode);
  }
  std::free(mode);
  std::free(answers);

  std::vector<FieldError> errors;
  if (!w.LoadSceneNow("_index", LoadSceneMode::replace, &errors)) {
    for (const auto& e : errors) Log::Info("{}", e.ToString());
    lumi_js_fail("The game's first scene could not be loaded; the console says why.");
    return 1;
  }
  p.last_ms = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 0;
}

}  // namespace
}  // namespace lumi::web

// ---- hooks the page calls (pre.js): the player's dropped save, and what a
// test asks. Texts returned stay valid until the next call.
extern "C" {

// Takes in a save file's bytes: checked, then made the data folder's save.
// Returns "" when taken (the game stops; the page writes the folder back and
// reloads, so the game starts again from the new save), else the reason.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_import_save(const char* bytes, int length) {
  using namespace lumi;
  web::Page* p = web::g_page;
  if (!p) return "the game has not started";
  std::string error;
  if (length < 0 || !InstallSaveFile(p->world->storage(), std::string_view(bytes, std::size_t(length)), error)) {
    Log::Info("Save not taken in: {}", error);
    p->answer = error;
    return p->answer.c_str();
  }
  Log::Info("Save taken in ({} bytes); the game starts again from it", length);
  p->stopped = true;
  if (p->fingers) p->fingers->CancelAll();
  emscripten_cancel_main_loop();
  p->answer.clear();
  return p->answer.c_str();
}

// The data folder's save as JSON text ("" when there is none), as `lumi
// save show` prints it.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_save_text() {
  using namespace lumi;
  web::Page* p = web::g_page;
  if (!p) return "";
  p->answer.clear();
  std::string bytes, error;
  if (!ReadSaveFile(p->world->storage(), bytes, &p->answer, error)) p->answer.clear();
  return p->answer.c_str();
}

// Where the named button is on the page: {"x", "y", "width", "height"} in
// CSS pixels from the canvas's top-left, or "" when no such button shows.
// The overlays' own buttons are "close_advert" and "close_privacy".
EMSCRIPTEN_KEEPALIVE const char* lumi_web_locate(const char* name) {
  using namespace lumi;
  web::Page* p = web::g_page;
  if (!p) return "";
  p->answer.clear();
  UiRect r;
  const std::string wanted = name;
  if (wanted == "close_advert" || wanted == "close_privacy") {
    const auto action = wanted == "close_advert" ? WindowOverlays::Action::close_advert
                                                 : WindowOverlays::Action::close_privacy;
    if (!p->overlays.RectOf(action, r)) return "";
  } else if (const UiElement* e = web::FindButton(*p->world, wanted)) {
    r = e->screen_rect;
  } else {
    return "";
  }
  const double kx = p->css_w / double(p->screen.screen_w), ky = p->css_h / double(p->screen.screen_h);
  const double left = (r.min.x + float(p->screen.x)) * kx;
  const double top = (float(p->screen.screen_h) - (r.max.y + float(p->screen.y))) * ky;
  p->answer = fmt::format(R"({{"x": {:.1f}, "y": {:.1f}, "width": {:.1f}, "height": {:.1f}}})", left, top,
                          r.size().x * kx, r.size().y * ky);
  return p->answer.c_str();
}

// The touches the game saw in the last frame, with their engine finger ids
// and phases: [{"finger": 0, "phase": "moved", "x": 225.0, "y": 400.0}].
EMSCRIPTEN_KEEPALIVE const char* lumi_web_touches() {
  using namespace lumi;
  web::Page* p = web::g_page;
  if (!p) return "[]";
  static constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
  p->answer = "[";
  for (const Touch& t : p->world->input().touches()) {
    if (p->answer.size() > 1) p->answer += ", ";
    p->answer += fmt::format(R"({{"finger": {}, "phase": "{}", "x": {:.1f}, "y": {:.1f}}})", t.finger_id,
                             kPhases[int(t.phase)], t.position.x, t.position.y);
  }
  p->answer += "]";
  return p->answer.c_str();
}

// Where the Lumi is in the world, {"x", "y", "z"}, or "" before a level.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_lumi_position() {
  using namespace lumi;
  web::Page* p = web::g_page;
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  if (!p || !lumi) return "";
  const glm::vec3 at = lumi->gameObject().transform().Position();
  p->answer = fmt::format(R"({{"x": {:.3f}, "y": {:.3f}, "z": {:.3f}}})", at.x, at.y, at.z);
  return p->answer.c_str();
}

// The frames since the last call: {"logic": [ms...], "draw": [ms...]}.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_frame_figures() {
  using namespace lumi;
  web::Page* p = web::g_page;
  if (!p) return "";
  p->answer = fmt::format(R"({{"logic": [{:.3f}], "draw": [{:.3f}]}})", fmt::join(p->logic_ms, ", "),
                          fmt::join(p->draw_ms, ", "));
  p->logic_ms.clear();
  p->draw_ms.clear();
  return p->answer.c_str();
}

// Runs one of the game's test hooks ("show_rewarded_video" with a
// placement, ...) as a script would; "" when it ran, else the reason.
EMSCRIPTEN_KEEPALIVE const char* lumi_web_run_hook(const char* name, const char* argument) {
  using namespace lumi;
  web::Page* p = web::g_page;
  if (!p) return "the game has not started";
  p->answer.clear();
  EventArg arg;
  if (argument && *argument) arg.value = std::string(argument);
  if (!p->world->Service<TestHooks>().Run(name, arg, p->answer) && p->answer.empty()) p->answer = "it failed";
  return p->answer.c_str();
}

// Frames drawn so far.
EMSCRIPTEN_KEEPALIVE int lumi_web_frames() { return lumi::web::g_page ? int(lumi::web::g_page->frames) : 0; }

}  // extern "C"

int main() { return lumi::web::Start(); }
