/*
 * Shows rising text bubbles, scales objects over time and saves photos of what a camera sees, with
 * the timed part of each in a routine. `MyAssets` points at the manager created last, and the
 * photo hook works through it. The bubble and scaling routines hold their object as a Ref and test
 * it after each wait, because it can be destroyed between frames. A photo borrows the scene's
 * photo camera: it is hung on the camera to copy, draws into a texture, and is put away again
 * whether or not the picture was saved.
 */
#include "flow/assets_manager.h"

#include <algorithm>
#include <memory>

#include "persistence/save_data_manager.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "platform/test_hooks.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(AssetsManager)

AssetsManager* AssetsManager::MyAssets = nullptr;

namespace {
// How a bubble rises and then shrinks away.
constexpr double kBubbleRiseSeconds = 0.35;
// Over the 0.35 seconds of the rise this comes to about 175 pixels.
constexpr float kBubbleRisePixelsPerSecond = 500.0f;
constexpr double kBubbleShrinkSeconds = 0.25;
constexpr float kBubbleShrunkScale = 0.01f;
// Frames a photo waits for its picture before it gives up.
constexpr int kPhotoMaxFramesToDraw = 3;
constexpr const char* kPhotoHook = "take_photo";
}  // namespace

void AssetsManager::OnCreate() {
  world().time().SetTimeScale(1.0);
  MyAssets = this;
  // Scripts take a photo of what the main camera sees: the argument is the
  // picture's file name; the answer is logged.
  world().Service<TestHooks>().Register(kPhotoHook, [](const EventArg& argument, std::string& error) {
    const auto* name = std::get_if<std::string>(&argument.value);
    // The hook looks `MyAssets` up when it is called instead of capturing this manager, so it
    // works for whichever one is current.
    Camera* camera = MyAssets ? Camera::Main(MyAssets->world()) : nullptr;
    if (!MyAssets || !camera || !name) {
      error = !name ? "take_photo needs the picture's file name" : "no level with a main camera is open";
      return false;
    }
    // Returning true means only that the photo was asked for; whether it was saved is logged
    // later, from this callback. The name is copied because the argument may be gone by then.
    MyAssets->TakeSaveablePhoto(camera, *name, [photo = *name](bool saved) {
      Log::Info("Photo \"{}\" {}", photo, saved ? "saved" : "not saved");
    });
    return true;
  });
}

void AssetsManager::OnDestroy() {
  // A manager created later may already have taken over; the pointer and the hook are then its own
  // and must stay.
  if (MyAssets != this) return;
  MyAssets = nullptr;
  if (TestHooks* hooks = world().FindService<TestHooks>()) hooks->Unregister(kPhotoHook);
}

// -------------------------------------------------------------- bubbles --

GameObject* AssetsManager::GenerateTextBubbleUI(const std::string& text, const glm::vec3& start_UI_pos) {
  if (textBubbleUIWidget_template.empty() || !main_canvas) {
    Log::Once("assets.no_bubble", "AssetsManager: no text bubble template or main canvas; bubbles are not shown");
    return nullptr;
  }
  GameObject* bubble =
      world().InstantiateTemplate(textBubbleUIWidget_template.name, &main_canvas->gameObject().transform());
  if (!bubble) return nullptr;
  if (Label* label = bubble->GetComponentInChildren<Label>(true)) label->SetText(text);
  if (RectLayout* rect = bubble->GetComponent<RectLayout>()) rect->SetScreenPosition({start_UI_pos.x, start_UI_pos.y});
  StartRoutine(TextBubbleRoutine(Ref<GameObject>(bubble), start_UI_pos));
  return bubble;
}

Routine AssetsManager::TextBubbleRoutine(Ref<GameObject> bubble, glm::vec3 start_UI_pos) {
  Time& time = world().time();
  glm::vec2 position{start_UI_pos.x, start_UI_pos.y};
  const double rise_start = time.GameClock();
  while (time.GameClock() - rise_start < kBubbleRiseSeconds) {
    if (!bubble) co_return;
    position.y += kBubbleRisePixelsPerSecond * time.FrameTime();
    if (RectLayout* rect = bubble->GetComponent<RectLayout>()) rect->SetScreenPosition(position);
    co_await NextFrame();
  }
  if (!bubble) co_return;
  const glm::vec3 from = bubble->transform().local_scale();
  const glm::vec3 to(kBubbleShrunkScale);
  const double shrink_start = time.GameClock();
  while (bubble) {
    // Runs from 0 to 1 over the shrink time. Halfway, at 0.125 seconds, a bubble of scale 1 is at
    // 0.505.
    const float t = float(std::clamp((time.GameClock() - shrink_start) / kBubbleShrinkSeconds, 0.0, 1.0));
    bubble->transform().SetLocalScale(t >= 1.0f ? to : from + (to - from) * t);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
}

// -------------------------------------------------------------- scaling --

RoutineHandle AssetsManager::ScaleTo(Transform& object, const glm::vec3& end_scale, float duration,
                                     std::function<void()> callback) {
  // Written as a negated comparison so that a NaN duration ends up here as well.
  if (!(duration > 0.0f)) {
    // Nothing to animate: a zero or negative time would divide by nothing.
    object.SetLocalScale(end_scale);
    if (callback) callback();
    return {};
  }
  // The routine gets its own copy of the callback, which leaves this one usable if the routine
  // cannot start.
  RoutineHandle handle = StartRoutine(ScaleToRoutine(Ref<Transform>(&object), end_scale, duration, callback));
  if (handle.empty()) {
    // The registry is switched off and cannot time it: the caller still
    // gets the end scale and its call.
    object.SetLocalScale(end_scale);
    if (callback) callback();
  }
  return handle;
}

Routine AssetsManager::ScaleToRoutine(Ref<Transform> object, glm::vec3 end_scale, float duration,
                                      std::function<void()> callback) {
  Time& time = world().time();
  const double start = time.GameClock();
  const glm::vec3 from = object->local_scale();
  // If the object is destroyed on the way the loop just ends, and the callback below still runs,
  // so it must not assume the object exists.
  while (object) {
    const float t = float(std::clamp((time.GameClock() - start) / double(duration), 0.0, 1.0));
    // The last step sets the end scale itself rather than a computed value, so no rounding error
    // remains.
    object->SetLocalScale(t >= 1.0f ? end_scale : from + (end_scale - from) * t);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  if (callback) callback();
}

// --------------------------------------------------------------- photos --

void AssetsManager::TakeSaveablePhoto(Camera* ref_camera, const std::string& photo_name,
                                      std::function<void(bool)> success_callback) {
  if (!ref_camera || !camera_to_take_saveable_pictures_with) {
    Log::Info("TakeSaveablePhoto \"{}\": {}", photo_name,
              ref_camera ? "the scene has no photo camera" : "no camera to take it from");
    if (success_callback) success_callback(false);
    return;
  }
  RoutineHandle handle = StartRoutine(TakeSaveablePhotoRoutine(Ref<Camera>(ref_camera), photo_name, success_callback));
  // An empty handle is taken to mean the routine did not start, so its Finish guard does not exist
  // to answer and the caller is told here.
  if (handle.empty() && success_callback) success_callback(false);
}

Routine AssetsManager::TakeSaveablePhotoRoutine(Ref<Camera> ref_camera, std::string photo_name,
                                                std::function<void(bool)> success_callback) {
  Ref<Camera> photo_camera = camera_to_take_saveable_pictures_with;
  auto target = std::make_shared<RenderTexture>(SaveDataManager::kPictureSize, SaveDataManager::kPictureSize, 32,
                                                TextureFormat::rgba8);
  // Whatever happens from here (a failure, the scene closing under the
  // routine), the photo camera is put away and the caller hears once.
  struct Finish {
    Ref<Camera> camera;
    Ref<Transform> home;  // where the photo camera waits between photos
    std::function<void(bool)> callback;
    // Stays false until SaveImage answers, so each early exit reports a failure without setting
    // anything.
    bool result = false;
    ~Finish() {
      if (camera) {
        // Lets go of the picture's texture, so the camera no longer holds it as its target between
        // photos.
        camera->target_texture.reset();
        camera->gameObject().SetActive(false);
        // Back where it waits; when that is gone too (the scene closing),
        // it goes down with the camera it sits on.
        if (home) camera->transform().SetParent(home.get(), false);
      }
      if (callback) callback(result);
    }
  } finish{photo_camera, Ref<Transform>(photo_camera->transform().parent()), std::move(success_callback)};

  Camera& camera = *photo_camera;
  camera.target_texture = target;
  // The guard above read the old parent already; doing this first would make it remember the wrong
  // home. With the identity pose set next, the photo camera sits exactly on the reference camera
  // and looks the same way.
  camera.transform().SetParent(&ref_camera->transform(), false);
  camera.transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
  // Only the field of view is copied; other settings stay the photo camera's own.
  camera.field_of_view = ref_camera->field_of_view;
  camera.SetEnabled(true);
  camera.gameObject().SetActive(true);

  // Drawn at the end of a frame; asked between frames, at the end of the next.
  for (int i = 0; i < kPhotoMaxFramesToDraw && target->drawn_frame() < 0; ++i) co_await NextFrame();
  // The target has four channels and this picture three, so the saved bytes carry no alpha.
  Texture picture(SaveDataManager::kPictureSize, SaveDataManager::kPictureSize, TextureFormat::rgb8);
  RenderService& render = world().Service<RenderWorld>().render_service();
  // Reached as soon as the target is drawn or after three frames at most, so a target that was
  // never drawn fails here instead of holding the routine forever.
  if (!render.ReadPixels(*target, picture)) {
    Log::Info("TakeSaveablePhoto \"{}\": the picture was never drawn", photo_name);
    co_return;
  }
  picture.Apply();
  SaveDataManager* save = SaveDataManager::saveDataManager;
  if (!save) {
    Log::Info("TakeSaveablePhoto \"{}\": no save manager to keep it", photo_name);
    co_return;
  }
  finish.result = save->SaveImage(picture.bytes(), photo_name);
  // The guard runs after this wait, so the callback comes a frame after saving. The result is
  // already stored: if the routine is destroyed while waiting, the caller still hears the true
  // outcome.
  co_await NextFrame();
}

}  // namespace lumi
