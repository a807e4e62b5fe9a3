// What one camera sees this frame, ready for the graphics card: the visible
// primitives grouped into instanced draws by mesh and material, see-through
// things sorted back to front, the soft shadows under the characters, line
// ribbons and particle quads. It is built on the CPU with no GL at all, so
// tests and benchmarks read exactly what the renderer will draw.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/layers.h"
#include "platform/render/renderer.h"
#include "render/primitive_meshes.h"

namespace lumi {
class Camera;
class GameObject;
class Material;
class RenderWorld;
struct RenderSettings;
}  // namespace lumi

namespace lumi::render {

// A camera's view for one picture of `width` × `height` pixels.
struct ViewSetup {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 view_projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, 1};
  int width = 1;
  int height = 1;
  float pixels_per_unit_at_1 = 1;  // a unit-sized thing one unit away, in pixels
  bool orthographic = false;       // then a unit spans as many pixels at any distance
  LayerMask culling_mask = LayerMask::Everything();

  static ViewSetup Of(const Camera& camera, int width, int height);
};

// One primitive's placement as the vertex shader reads it (see
// primitive_meshes.h for what `params` mean per form).
struct PrimitiveInstance {
  glm::vec4 model[4];
  glm::vec4 normal[3];  // the model's normal matrix, up to scale
  glm::vec4 params{0.0f};
};

// Instances [first, first + count) of one mesh drawn with one material.
struct PrimitiveBatch {
  MeshShape shape = MeshShape::box;
  int detail = 0;
  const Material* material = nullptr;  // never null: unset slots draw with DefaultMaterial()
  bool mirrored = false;               // a negative scale turns the triangles inside out
  int first = 0;
  int count = 0;
  float nearest = 0;  // the distance of its nearest instance from the camera
};

// Lines, particles and shadows are coloured triangles made on the CPU.
struct ColorVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// Indices [first_index, first_index + index_count) of `vertices`.
struct ColorRange {
  const Material* material = nullptr;  // null: vertex colours only, blended by alpha
  int first_index = 0;
  int index_count = 0;
  bool round = false;  // particles without a picture are soft round dots
};

// A see-through draw in back-to-front order.
struct TransparentDraw {
  enum class Kind : std::uint8_t { primitive, colored };
  Kind kind = Kind::primitive;
  int index = 0;  // into `transparent_batches` or `colored`
  int sorting_order = 0;
  float distance = 0;
};

struct DrawListStats {
  int listed = 0;   // primitives the render world lists
  int visible = 0;  // drawn after culling
  int culled = 0;
  int batches = 0;  // instanced draws of opaque primitives
  int transparent = 0;
  int lines = 0;
  int particles = 0;
  int shadows = 0;
};

// White, lit: what a primitive with no material draws with.
const Material& DefaultMaterial();

class SceneDrawList {
 public:
  // Everything `view` sees in the render world (only `view.culling_mask`'s
  // layers; nothing beyond the far plane or wholly inside the fog).
  void Build(const RenderWorld& render_world, const RenderSettings& settings, const ViewSetup& view);

  std::vector<PrimitiveInstance> instances;
  std::vector<PrimitiveBatch> opaque;               // grouped by mesh, detail, material
  std::vector<PrimitiveBatch> transparent_batches;  // one instance each
  std::vector<ColorVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<ColorRange> colored;  // lines and particles
  ColorRange shadows;               // every character's soft shadow, one draw
  std::vector<TransparentDraw> transparent;
  DrawListStats stats;

 private:
  struct Pending {
    const Material* material;
    PrimitiveInstance instance;
    float distance;
  };
  struct CharacterShadow {
    const GameObject* root;
    Bounds bounds;
  };
  void AddLines(const RenderWorld& render_world, const ViewSetup& view, float fog_end);
  void AddParticles(const RenderWorld& render_world, const ViewSetup& view, float fog_end);
  void AddShadow(const glm::vec3& ground, const glm::vec3& up, float radius, float strength);
  std::vector<Pending> pending_;
  std::vector<std::pair<std::uint64_t, int>> order_;  // batch key, pending index
  std::unordered_map<const Material*, std::uint32_t> material_index_;
  std::vector<CharacterShadow> characters_;
};

}  // namespace lumi::render
