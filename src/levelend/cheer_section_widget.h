// The cheering crowd at the finish: where the player chose not to see
// boyfriend content, a small crowd of fans celebrates a win instead of the
// boyfriend's hug. The section dresses each fan at random, makes them cheer
// or take photos, and circles the camera round the scene while the rewards
// screen offers the next level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation/animator.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/routine.h"

namespace lumi {

// One fan: the look variants a crowd template carries (one of each kind is
// shown), its photo-camera prop and its animator ("cheer" with the integer
// "cheer_version" 0 or 1, "take_picture").
//   "my_animator": "", "hairs": ["...hair_holder/short", ...],
//   "shirts": [...], "pants": [...], "my_camera": "...hand_R/camera"
// A shirt's colour is painted on every shape of the shown shirt.
class CheererCharacter : public Component {
  LUMI_COMPONENT(CheererCharacter)
 public:
  // Which reaction a fan has: a drawn entry that is true takes a picture,
  // a false one cheers (5 of the 9 take pictures).
  static constexpr std::array<bool, 9> kReactionTable = {true, false, false, true, true, true, false, false, true};

  Ref<Animator> my_animator;
  std::vector<Ref<GameObject>> hairs;
  std::vector<Ref<GameObject>> shirts;
  std::vector<Ref<GameObject>> pants;
  Ref<GameObject> my_camera;

  template <class V>
  void Fields(V& v) {
    v("my_animator", my_animator);
    v("hairs", hairs);
    v("shirts", shirts);
    v("pants", pants);
    v("my_camera", my_camera);
  }

  // Hides every variant, then shows the ones at these indices (an index
  // outside its list shows none of that kind); paints the shown shirt.
  void Dress(int hair, int shirt, int pant, const Color& shirt_color);
  // A drawn entry of the table: true takes a picture (the camera prop
  // shows), false cheers in the given version (0 or 1).
  void React(bool take_picture, int cheer_version);

  // The variant of each kind shown, -1 for none.
  int shown_hair() const { return Shown(hairs); }
  int shown_shirt() const { return Shown(shirts); }
  int shown_pants() const { return Shown(pants); }

  void CheckContent(std::vector<std::string>& problems) const override;

 private:
  static int Shown(const std::vector<Ref<GameObject>>& variants);
};

// One spot of the crowd: where a fan stands, and the fan made there.
//   "character_holder": "holder"
class CheererWidget : public Component {
  LUMI_COMPONENT(CheererWidget)
 public:
  Ref<Transform> character_holder;
  Ref<CheererCharacter> character;  // made by the section's set-up

  template <class V>
  void Fields(V& v) {
    v("character_holder", character_holder);
  }
};

// The crowd and its cameras, placed beside the finish.
//   "cheererWidgets": ["spots/spot_0", ...],
//   "cheer_character_template_refs": ["levelend/cheerer_a", "levelend/cheerer_b"],
//   "camera_holder": "camera_holder", "start_camera": "start_camera",
//   "orbit_vcam": "camera_holder/orbit_camera",
//   "outfit_colors": ["#FF6FA5", ...]   one per spot, drawn without repeats
//   "cam_rotation_speed": 1             turns a second of the orbit
class CheerSectionWidget : public Component {
  LUMI_COMPONENT(CheerSectionWidget)
 public:
  // The shown section; cleared when it is hidden, so the rewards screen
  // skips the orbit where no crowd cheered.
  static CheerSectionWidget* instance;

  std::vector<Ref<CheererWidget>> cheererWidgets;
  std::vector<TemplateRef> cheer_character_template_refs;
  Ref<Transform> camera_holder;
  Ref<VirtualCamera> start_camera;
  Ref<VirtualCamera> orbit_vcam;
  std::vector<Color> outfit_colors;
  float cam_rotation_speed = 1.0f;
  glm::vec3 calc_rot{0.0f};

  template <class V>
  void Fields(V& v) {
    v("cheererWidgets", cheererWidgets);
    v("cheer_character_template_refs", cheer_character_template_refs);
    v("camera_holder", camera_holder);
    v("start_camera", start_camera);
    v("orbit_vcam", orbit_vcam);
    v("outfit_colors", outfit_colors);
    v("cam_rotation_speed", cam_rotation_speed);
  }
  static void Operations(OperationTable<CheerSectionWidget>& ops);

  // Shows the section and makes a fan on every spot: a template drawn at
  // random, one hair, shirt and pants variant each drawn at random, the
  // shirt in a colour drawn from `outfit_colors` without repeats. A spot's
  // earlier fan goes.
  void SetUp();
  // Shown, or hidden (and no longer the instance).
  void Show(bool show);
  // Every fan reacts (a picture or a cheer), then the start camera goes live.
  void ActivateLevelCompleteRoutine();
  // The orbit camera goes live and circles the scene from now on.
  void RotateCamera();

  bool rotating() const { return rotating_; }

  void OnCreate() override;
  void OnDisable() override { rotating_ = false; }  // switching off stops the orbit
  void OnDestroy() override;
  void CheckContent(std::vector<std::string>& problems) const override;

 private:
  void ShowOperation(bool show) { Show(show); }
  Routine OrbitRoutine();
  bool rotating_ = false;
  RoutineHandle orbit_;
};

}  // namespace lumi
