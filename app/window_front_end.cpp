#include "app/window_front_end.h"

#include "render/gl_api.h"
// GLFW after the GL declarations, and without its own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <thread>

#include "frontend/frame_time_histogram.h"
#include "frontend/portrait_screen.h"
#include "frontend/window_overlays.h"
#include "platform/audio/audio.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/render/render_world.h"
#include "platform/world.h"
#include "render/gl_render_service.h"
#include "render/gl_renderer.h"
#include "render/png_file.h"
#include "render/ui_draw_list.h"
#include "sound/openal_sound_output.h"

namespace lumi::app {

namespace {

using Clock = std::chrono::steady_clock;

// However long a frame stalled (a window dragged, a breakpoint), the game
// clock moves on by at most this much.
constexpr double kLongestStep = 0.1;

// Holds the latest GLFW error, since GLFW hands its text to a callback rather than to the failing
// call's caller. Each new error replaces the one before.
std::string g_glfw_error;
void OnGlfwError(int code, const char* text) { g_glfw_error = fmt::format("{} (GLFW error 0x{:X})", text, code); }

// Everything the GLFW callbacks reach through the window's user pointer.
struct WindowState {
  World* world = nullptr;
  WindowOverlays* overlays = nullptr;
  int window_w = 1, window_h = 1;  // screen units
  int fb_w = 1, fb_h = 1;          // pixels
  PortraitScreen screen;           // the game's picture in the framebuffer
  bool finger_down = false;
  // The last known place of the finger in game pixels; EndTouch needs it when the cursor has left
  // and no new position comes.
  glm::vec2 finger{0.0f};
  bool asking_quit = false;
  bool quit = false;
  bool screenshot = false;

  void Layout() { screen.Fit(fb_w, fb_h); }
  // A cursor position (screen units from the top-left) in game pixels from
  // the bottom-left of the game's picture.
  glm::vec2 ToGame(double x, double y) const {
    float sx = float(fb_w) / float(std::max(1, window_w)), sy = float(fb_h) / float(std::max(1, window_h));
    return screen.ToGame({float(x) * sx, float(y) * sy});
  }
  glm::vec2 Clamp(glm::vec2 p) const { return screen.Clamp(p); }
  bool Inside(glm::vec2 p) const { return screen.Inside(p); }

  // Does nothing without a finger down, so release, leaving, lost focus and overlays may all call
  // it and each FingerDown still gets just one end.
  void EndTouch(bool cancelled) {
    if (!finger_down) return;
    if (cancelled) {
      world->input().FingerCancel(0);
    } else {
      world->input().FingerUp(0, finger);
    }
    finger_down = false;
  }
  // Opening the question cancels a running touch, because the game stands still meanwhile and the
  // release would come at an unrelated place.
  void Ask(bool ask) {
    if (ask) EndTouch(true);
    asking_quit = ask;
  }
};

WindowState& StateOf(GLFWwindow* w) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

// The overlays see a press first, and only one they leave alone becomes a finger in the game.
void OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  WindowState& s = StateOf(w);
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  glm::vec2 p = s.ToGame(x, y);
  if (action == GLFW_PRESS) {
    WindowOverlays::Action hit = s.overlays->Click(p);
    // While the question is open, a click beside its buttons must not reach the game underneath,
    // so it is turned into blocked.
    if (s.asking_quit && hit == WindowOverlays::Action::none) hit = WindowOverlays::Action::blocked;
    switch (hit) {
      case WindowOverlays::Action::none:
        break;
      case WindowOverlays::Action::quit:
        s.quit = true;
        return;
      case WindowOverlays::Action::keep_playing:
        s.Ask(false);
        return;
      // Every other action ends here, blocked included, and none goes on to the game.
      default:
        WindowOverlays::Apply(*s.world, hit);
        return;
    }
    if (!s.Inside(p)) return;  // on the bars
    s.finger = p;
    s.finger_down = true;
    s.world->input().FingerDown(0, p);
  } else if (action == GLFW_RELEASE && s.finger_down) {
    // A release is clamped rather than tested with Inside: a drag that began in the picture must
    // end even over the bars. A release whose press went to an overlay finds no finger down and is
    // ignored.
    s.finger = s.Clamp(p);
    s.EndTouch(false);
  }
}

// Movement without a pressed button is dropped, since a touch screen knows no hovering.
void OnCursor(GLFWwindow* w, double x, double y) {
  WindowState& s = StateOf(w);
  if (!s.finger_down) return;
  s.finger = s.Clamp(s.ToGame(x, y));
  s.world->input().FingerMove(0, s.finger);
}

// A finger that slides off the glass ends its touch; one the system takes
// away (the window loses focus) is cancelled.
void OnCursorEnter(GLFWwindow* w, int entered) {
  // The touch ends at the last position OnCursor stored.
  if (!entered) StateOf(w).EndTouch(false);
}
void OnFocus(GLFWwindow* w, int focused) {
  if (!focused) StateOf(w).EndTouch(true);
}

// Only the first press counts; key repeats are ignored, so holding Esc does not flicker the
// question on and off.
void OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  if (action != GLFW_PRESS) return;
  WindowState& s = StateOf(w);
  if (key == GLFW_KEY_F12) {
    // Only noted here: the picture is read in the frame loop, once the frame has been drawn.
    s.screenshot = true;
  } else if (key == GLFW_KEY_ESCAPE) {
    s.Ask(!s.asking_quit);
  } else if (s.asking_quit && (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER || key == GLFW_KEY_Y)) {
    s.quit = true;
  } else if (s.asking_quit && key == GLFW_KEY_N) {
    s.Ask(false);
  }
}

// Closing the window asks first, like Esc; closing it again while asked quits.
void OnClose(GLFWwindow* w) {
  WindowState& s = StateOf(w);
  // GLFW has already set the close flag when it calls this, so it is taken back; the loop ends on
  // quit alone.
  glfwSetWindowShouldClose(w, GLFW_FALSE);
  if (s.asking_quit) {
    s.quit = true;
  } else {
    s.Ask(true);
  }
}

void OnFramebufferSize(GLFWwindow* w, int width, int height) {
  WindowState& s = StateOf(w);
  s.fb_w = width;
  s.fb_h = height;
  // The window size is read again as well, because ToGame divides one size by the other.
  glfwGetWindowSize(w, &s.window_w, &s.window_h);
  s.Layout();
}

// Returns null with error set when both kinds of context fail. The caller owns the window and must
// make its context current.
GLFWwindow* MakeWindow(const WindowOptions& o, int samples, std::string& error) {
  // Hints stay set from one call to the next, so each attempt starts from the defaults.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, samples);
  // OpenGL 3.3 core first; OpenGL ES 3.0 where the driver offers only that.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  // macOS gives a 3.x core context only with this hint.
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  GLFWwindow* w = glfwCreateWindow(std::max(1, o.width), std::max(1, o.height), "Lumi", nullptr, nullptr);
  if (w) return w;
  // Copied now because a failing second attempt overwrites the shared text, and the desktop error
  // is the one to report first.
  std::string desktop = g_glfw_error;
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  w = glfwCreateWindow(std::max(1, o.width), std::max(1, o.height), "Lumi", nullptr, nullptr);
  if (!w) error = fmt::format("no OpenGL 3.3 or OpenGL ES 3.0 window: {}", desktop.empty() ? g_glfw_error : desktop);
  return w;
}

// Needs a current context. A missing name is treated as empty and so counts as hardware.
bool IsSoftwareRenderer() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    if (renderer.find(software) != std::string::npos) return true;
  }
  return false;
}

// "screenshot-2026-12-23-10-30-00.png" in the data folder, never over an
// older one.
std::string ScreenshotPath(Storage& storage) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The stamp takes 19 characters and the closing null.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string path = storage.PathOf(fmt::format("screenshot-{}.png", stamp));
  // Numbering starts at 2: a second picture within the same second ends in "-2.png", a third in
  // "-3.png".
  for (int n = 2; storage.ops().Exists(path); ++n) path = storage.PathOf(fmt::format("screenshot-{}-{}.png", stamp, n));
  return path;
}

bool WriteScreenshot(World& world, const WindowState& s, const std::string& path) {
  std::vector<std::uint8_t> rgba;
  render::GlRenderer::ReadRect(s.screen.x, s.screen.y, s.screen.w, s.screen.h, rgba);
  std::string png, error;
  if (!render::EncodePng(s.screen.w, s.screen.h, rgba, png) || !world.storage().ops().WriteAtomic(path, png, error)) {
    Log::Info("Screenshot not saved: {}", error.empty() ? std::string("the picture could not be encoded") : error);
    return false;
  }
  Log::Info("Screenshot saved to {}", path);
  return true;
}

// The frame figures, averaged over the last half second.
struct FrameMeter {
  Clock::time_point since = Clock::now();
  int frames = 0;
  double frame_ms = 0, logic_ms = 0, draw_ms = 0;
  WindowFrameFigures shown;

  // Counts of drawn things are replaced every frame, while the times are summed and shown only
  // when half a second is full. With 30 frames in 0.5 s and 240 ms of summed frame time it shows
  // 60 frames a second at 8 ms each: the rate includes waiting, the frame time only the work.
  void Add(double frame, double logic, double draw, const render::FrameDrawStats& drawn) {
    ++frames;
    frame_ms += frame;
    logic_ms += logic;
    draw_ms += draw;
    shown.visible_primitives = drawn.visible_primitives;
    shown.culled_primitives = drawn.culled_primitives;
    shown.draw_batches = drawn.draw_batches;
    shown.interface_elements = drawn.interface_elements;
    double elapsed = std::chrono::duration<double>(Clock::now() - since).count();
    if (elapsed < 0.5) return;
    shown.fps = frames / elapsed;
    shown.frame_ms = frame_ms / frames;
    shown.logic_ms = logic_ms / frames;
    shown.draw_ms = draw_ms / frames;
    frames = 0;
    frame_ms = logic_ms = draw_ms = 0;
    since = Clock::now();
  }
};

// "frame_times.json" in the data folder: the session's frame times.
void WriteFrameTimes(World& world, const FrameTimeHistogram& histogram, const std::string& renderer,
                     const std::string& screen) {
  const std::string path = world.storage().PathOf("frame_times.json");
  std::string error;
  if (!world.storage().ops().WriteAtomic(path, histogram.ToJson(renderer, screen), error)) {
    Log::Info("Frame times not saved: {}", error);
    return;
  }
  Log::Info("Frame times of {} frames (median {:.2f} ms, 99th percentile {:.2f} ms, worst {:.1f} ms) saved to {}",
            histogram.frames(), histogram.Percentile(0.5), histogram.Percentile(0.99), histogram.Percentile(1.0), path);
}

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int RunWindow(const WindowOptions& options, std::string& no_window) {
  // The content and the data folder first: a mistake there is said before
  // any window opens.
  WorldOptions wo;
  wo.content_dir = options.content_dir;
  wo.data_dir = options.data_dir;
  wo.seed = options.seed;
  // Held until the game has gone: one game at a time saves into a folder.
  DataFolderLock folder_lock;
  auto world = std::make_unique<World>(wo);
  {
    World& w = *world;
    std::string storage_error;
    if (!w.content().Exists()) {
      fmt::print(stderr, "lumi play: no content folder at {}\n", w.content().root());
      return 2;
    }
    if (!w.storage().Prepare(storage_error) || !w.storage().Lock(folder_lock, storage_error)) {
      fmt::print(stderr, "lumi play: {}\n", storage_error);
      return 2;
    }
    if (!w.IsSceneRegistered(options.scene)) {
      fmt::print(stderr, "lumi play: no scene \"{}\" (scenes are the files of {}/scenes)\n", options.scene,
                 w.content().root());
      return 2;
    }
  }

  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    no_window = g_glfw_error.empty() ? "the windowing system could not be reached" : g_glfw_error;
    return -1;
  }
  std::string error;
  GLFWwindow* window = MakeWindow(options, 4, error);
  if (!window) {
    glfwTerminate();
    no_window = error;
    return -1;
  }
  glfwMakeContextCurrent(window);
  // Smoothed edges cost a software renderer twice the frame; there the
  // window starts again without them.
  if (IsSoftwareRenderer()) {
    glfwDestroyWindow(window);
    window = MakeWindow(options, 0, error);
    if (!window) {
      glfwTerminate();
      no_window = error;
      return -1;
    }
    glfwMakeContextCurrent(window);
  }
  glfwSwapInterval(1);
  auto renderer = std::make_unique<render::GlRenderer>();
  if (!renderer->Init(error)) {
    renderer.reset();
    glfwDestroyWindow(window);
    glfwTerminate();
    no_window = error;
    return -1;
  }
  int code = 0;
  World& w = *world;
  Log::SetStream(LogStream::standard_error);
  Log::SetFile(w.storage().PathOf("lumi.log"));
  Log::Info("Window: {} on {}", renderer->context().version, renderer->context().renderer);
  Log::Info("Seed: {}", options.seed);

  render::GlRenderer* gl = renderer.get();
  w.Service<RenderWorld>().SetRenderService(std::make_unique<render::GlRenderService>(w, [gl] { return gl; }));
  std::string sound_error;
  if (auto out = sound::OpenAlSoundOutput::OpenDevice(sound_error)) {
    int clips = out->Prepare(w.content());
    Log::Info("Sound: {} clips ready on {}", clips, out->device_name());
    w.Service<Audio>().SetOutput(std::move(out));
  } else {
    Log::Once("sound:none", fmt::format("No sound device ({}): the game runs silent", sound_error));
  }

  WindowOverlays overlays;
  WindowState state;
  state.world = &w;
  state.overlays = &overlays;
  glfwSetWindowUserPointer(window, &state);
  glfwGetFramebufferSize(window, &state.fb_w, &state.fb_h);
  glfwGetWindowSize(window, &state.window_w, &state.window_h);
  state.Layout();
  w.input().SetScreenSize(state.screen.w, state.screen.h);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetCursorEnterCallback(window, OnCursorEnter);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetKeyCallback(window, OnKey);
  glfwSetWindowCloseCallback(window, OnClose);
  glfwSetFramebufferSizeCallback(window, OnFramebufferSize);

  std::vector<FieldError> errors;
  if (!w.LoadSceneNow(options.scene, LoadSceneMode::replace, &errors)) {
    fmt::print(stderr, "lumi play: the scene \"{}\" cannot be loaded:\n", options.scene);
    for (const auto& e : errors) fmt::print(stderr, "  {}\n", e.ToString());
    code = 2;
  }

  render::UiDrawList overlay_list;
  FrameMeter meter;
  // With --stats every frame goes into the session's histogram: the time
  // from its start to the next frame's, and the part spent making it.
  FrameTimeHistogram histogram;
  bool timing_frame = false;
  bool warmed_up = false;
  double busy_ms = 0, frame_logic_ms = 0;
  std::string frame_scene;
  Clock::time_point last = Clock::now(), deadline = last;
  std::int64_t frames = 0;
  while (code == 0 && !state.quit) {
    const bool hidden = glfwGetWindowAttrib(window, GLFW_ICONIFIED) || state.fb_w <= 0 || state.fb_h <= 0;
    const int fps = w.time().TargetFrameRate() > 0 ? w.time().TargetFrameRate() : 60;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (hidden) {
      glfwWaitEventsTimeout(std::chrono::duration<double>(period).count());
    } else {
      glfwPollEvents();
    }
    const Clock::time_point start = Clock::now();
    if (timing_frame) {
      histogram.Add(std::chrono::duration<double, std::milli>(start - last).count(), busy_ms, frame_scene,
                    frame_logic_ms);
      timing_frame = false;
    }
    const double real = std::min(kLongestStep, std::chrono::duration<double>(start - last).count());
    last = start;

    // Minimised, or asked whether to quit, the game waits where it is.
    double logic_ms = 0;
    if (!hidden && !state.asking_quit) {
      w.input().SetScreenSize(state.screen.w, state.screen.h);
      w.StepFrame(Time::SecondsToTicks(real));
      logic_ms = MsSince(start);
    }

    if (!hidden) {
      const Clock::time_point draw_start = Clock::now();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, state.fb_w, state.fb_h);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0.02f, 0.02f, 0.04f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // Once the loading screen is up (the first frame is on the screen),
      // every shader and mesh kind is drawn once behind it, so that the
      // driver's compiling never lands in a frame of the game.
      if (!warmed_up && frames > 0) {
        warmed_up = true;
        const Clock::time_point warm_start = Clock::now();
        renderer->WarmUp(state.screen.x, state.screen.y, state.screen.w, state.screen.h);
        Log::Info("Drawing warmed up: {} draws in {:.0f} ms", renderer->warm_up_draws(), MsSince(warm_start));
      }
      renderer->DrawScreen(w, state.screen.x, state.screen.y, state.screen.w, state.screen.h);
      overlay_list.Clear();
      overlays.Build(w, {float(state.screen.w), float(state.screen.h)}, state.asking_quit, overlay_list, renderer->ui().glyphs(),
                     renderer->ui().icons());
      // An advert or page coming up over the game takes the finger away, as
      // the phone's own would.
      if (overlays.covers_game()) state.EndTouch(true);
      renderer->ui().DrawList(overlay_list, state.screen.x, state.screen.y, state.screen.w, state.screen.h);
      if (options.stats) {
        glFinish();
        meter.Add(MsSince(start), logic_ms, MsSince(draw_start), renderer->last_frame());
        overlay_list.Clear();
        WindowOverlays::BuildStats(meter.shown, {float(state.screen.w), float(state.screen.h)}, overlay_list,
                                   renderer->ui().glyphs(), renderer->ui().icons());
        renderer->ui().DrawList(overlay_list, state.screen.x, state.screen.y, state.screen.w, state.screen.h);
      }
      // Screenshots are of the picture as the player sees it.
      if (state.screenshot) {
        state.screenshot = false;
        WriteScreenshot(w, state, ScreenshotPath(w.storage()));
      }
      const bool last_frame = options.frames >= 0 && frames + 1 >= options.frames;
      if (last_frame && !options.screenshot_path.empty() && !WriteScreenshot(w, state, options.screenshot_path)) {
        code = 1;
      }
      glfwSwapBuffers(window);
      if (options.stats) {
        busy_ms = MsSince(start);
        frame_logic_ms = logic_ms;
        frame_scene = w.ActiveSceneName();
        timing_frame = true;
      }
    }
    ++frames;
    if (options.frames >= 0 && frames >= options.frames) break;

    // Pacing: the next frame starts a period after this one was due; after
    // a stall the schedule starts again from now rather than racing.
    deadline += period;
    const Clock::time_point now = Clock::now();
    if (deadline < now - period) deadline = now;
    if (!hidden) std::this_thread::sleep_until(deadline);
  }

  if (options.stats) {
    // The last frame ends here.
    if (timing_frame) histogram.Add(MsSince(last), busy_ms, frame_scene, frame_logic_ms);
    WriteFrameTimes(w, histogram, renderer->context().renderer, fmt::format("{}x{}", state.screen.w, state.screen.h));
    const WindowFrameFigures& f = meter.shown;
    Log::Info(
        "Frames: {:.0f} a second, {:.1f} ms each (logic {:.2f} ms, drawing {:.2f} ms); {} primitives shown, {} "
        "culled, {} draws, {} interface elements",
        f.fps, f.frame_ms, f.logic_ms, f.draw_ms, f.visible_primitives, f.culled_primitives, f.draw_batches,
        f.interface_elements);
  }
  Log::Flush();
  world.reset();
  renderer.reset();
  glfwDestroyWindow(window);
  // GLFW is left up until the process ends: shutting it down would unload
  // the graphics driver at the very end, which gains nothing and leaves the
  // driver's own bookkeeping looking like a leak to the leak checker.
  Log::SetFile("");
  return code;
}

}  // namespace lumi::app
