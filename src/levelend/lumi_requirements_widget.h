// The goal model of the requirements panel: a Lumi dressed in the level's
// required build (or the required mount of a pet level, or the half-grown
// key item of a key-item level), standing on a turntable in a corner of the
// scene the track's camera never sees, filmed by an orthographic camera
// whose picture the panel shows. It also keeps the level's working copy of
// the required build for the rest of the level.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "character/character_structure_build_data.h"
#include "character/character_structure_widget.h"
#include "character/mount_widget.h"
#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/routine.h"
#include "platform/ui/image.h"

namespace lumi {

class LumiCharacterControllerWidget;

// One per level container (`instance`). Authored fields:
//   "my_camera": "camera"         the orthographic camera filming the model
//   "requirements_image": "main_canvas/requirements/holder/goal"   the
//                                 panel image its picture feeds
//   "picture_size": 512           the picture's pixels a side
//   "rotation_holder": "turntable"   the model's parent, turned to face the
//                                 camera (authored turned 180° so she does)
//   "_max", "_min": markers put at the framed box's corners
//   "set_ortho_size": true, "rot_axis": [0, 1, 0]
//   "CHARCATER_TEMPLATE": "lumi"  the character the model is a copy of (the
//                                 runner's own character template)
//   "anim_controller_template": not used
// On creation it makes the model and its picture. When first activated it
// waits for the level, copies the required build (no mount, the level's key
// item), dresses the model by the level's mode, frames it and starts it
// turning when the level says so. `SetNormalRequirementRotation` (the run
// starts) turns it to face forward and, 2.5 s later, stops the camera.
class LumiRequirementsWidget : public Component {
  LUMI_COMPONENT(LumiRequirementsWidget)
 public:
  static LumiRequirementsWidget* instance;

  Ref<Camera> my_camera;
  Ref<Image> requirements_image;
  int picture_size = 512;
  Ref<Transform> rotation_holder;
  Ref<Transform> _max;
  Ref<Transform> _min;
  bool set_ortho_size = true;
  glm::vec3 rot_axis{0.0f, 1.0f, 0.0f};
  TemplateRef CHARCATER_TEMPLATE{"lumi"};
  TemplateRef anim_controller_template;

  template <class V>
  void Fields(V& v) {
    v("my_camera", my_camera);
    v("requirements_image", requirements_image);
    v("picture_size", picture_size);
    v("rotation_holder", rotation_holder, kFieldRequired);
    v("_max", _max);
    v("_min", _min);
    v("set_ortho_size", set_ortho_size);
    v("rot_axis", rot_axis);
    v("CHARCATER_TEMPLATE", CHARCATER_TEMPLATE);
    v("anim_controller_template", anim_controller_template);
  }
  static void Operations(OperationTable<LumiRequirementsWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // ---- run time.
  // Everything that must fit in the picture.
  std::vector<Ref<Renderer>> visual_renderers;
  // The model (a copy of the character template, never playable).
  Ref<CharacterStructureWidget> characterStructureWidget;
  // The level's working copy of its required build: valid 0.1 s after the
  // level starts (null before).
  std::shared_ptr<CharacterStructureBuildData_SO> characterStructureBuildData_SO;
  RoutineHandle rotation_routine;
  Ref<LumiCharacterControllerWidget> direct_lumi_character_controller_reference;
  // The required mount of a pet level, once made.
  Ref<MountWidget> mount_model;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  // The play start: the model turns to face forward over 0.5 s; 2 s later
  // its camera stops (its picture freezes as last drawn) and it rests.
  void SetNormalRequirementRotation();
  // The panel image shows this model's picture (the panel asks when it
  // sets itself up, whichever of the two woke first).
  void ConnectPicture();
  const std::shared_ptr<RenderTexture>& picture() const { return picture_; }

  // The framing of the model: the box round every visual renderer, the
  // camera in front of its middle and, with `set_ortho_size`, the larger of
  // half its height and half its width plus 0.1 as the orthographic size.
  // With nothing to frame the camera keeps its authored place and size.
  void FrameVisuals();

 private:
  Routine SetUpRoutine();
  Routine FramingRoutine();
  Routine ConstantTurnRoutine(Ref<Transform> thing);
  Routine NormalRotationRoutine();
  void SetUpCharacter();
  bool SetUpMount();
  void SetUpKeyItem();
  void AddRenderersBelow(GameObject& object);

  std::shared_ptr<RenderTexture> picture_;
  Ref<Transform> thing_to_turn_;
};

}  // namespace lumi
