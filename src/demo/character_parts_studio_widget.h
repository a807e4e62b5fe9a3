// The part studio: shelf after shelf, a row of Lumis each wearing one part
// of a kind (every hair style, every hat, ...), framed by the camera, so a
// run of `lumi sim` can photograph each kind for the documentation.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "platform/component.h"

namespace lumi::demo {

// One shelf: the parts of a kind, each on its own Lumi, in a row along x
// centred on the studio, and where the camera stands for them.
//   {"name": "hair", "bodyPartType": "hair", "parts": ["bun_hair", ...],
//    "mounts": [], "spacing": 0.9, "turn": 0,
//    "camera_position": [0, 1.9, 3], "camera_target": [0, 1.7, 0]}
// `turn` (degrees about y) shows backs for capes, tails and wings; a shelf
// of mounts lists `mounts` and seats a Lumi on each.
struct PartsShelfData {
  std::string name;
  BodyPartType bodyPartType = BodyPartType::none;
  std::vector<BodyPartID> parts;
  std::vector<MountID> mounts;
  float spacing = 1.0f;
  float turn = 0.0f;
  glm::vec3 camera_position{0.0f, 1.5f, 4.0f};
  glm::vec3 camera_target{0.0f, 1.0f, 0.0f};

  template <class V>
  void Fields(V& v) {
    v("name", name, kFieldRequired);
    v("bodyPartType", bodyPartType);
    v("parts", parts);
    v("mounts", mounts);
    v("spacing", spacing);
    v("turn", turn);
    v("camera_position", camera_position);
    v("camera_target", camera_target);
  }
};

// On an object of the studio scene. Shows shelf i from frame
// i × `frames_per_shelf` + 1 to frame (i + 1) × `frames_per_shelf` and logs
// "Shelf {name}" as each appears; after the last it starts again.
//   "lumi": "lumi", "build": "builds/bare_lumi", "catalogue": "body_parts_database",
//   "camera": "main_camera", "frames_per_shelf": 30, "shelves": [...]
class CharacterPartsStudioWidget : public Component {
  LUMI_COMPONENT(CharacterPartsStudioWidget)
 public:
  TemplateRef lumi;
  Asset<CharacterStructureBuildData_SO> build;
  Asset<BodyPartsDatabase_SO> catalogue;
  Ref<Transform> camera;
  int frames_per_shelf = 30;
  std::vector<PartsShelfData> shelves;

  template <class V>
  void Fields(V& v) {
    v("lumi", lumi, kFieldRequired);
    v("build", build, kFieldRequired);
    v("catalogue", catalogue, kFieldRequired);
    v("camera", camera, kFieldRequired);
    v("frames_per_shelf", frames_per_shelf);
    v("shelves", shelves);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnFirstFrame() override;
  void Tick() override;
  int shown_shelf() const { return shown_; }
  const std::vector<CharacterStructureWidget*>& models() const { return models_; }

 private:
  void Show(int shelf);
  int shown_ = -1;
  int frames_shown_ = 0;
  std::vector<CharacterStructureWidget*> models_;
};

}  // namespace lumi::demo
