/*
 * Turns a primitive's fields into a shape ready to draw and a world box around it. Ordinary shapes
 * are placed by the object's transform, while a segment is rebuilt from the current positions of
 * its two ends. A part that names another renderer in `part_of` borrows that one's materials,
 * weights and visibility but keeps its own geometry. Shape and WorldBounds work out size and
 * placement separately, so a change to one needs its match in the other.
 */
#include "platform/render/primitive_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/render_world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PrimitiveRenderer)

namespace {
// Enough for any rig; a bigger index is a content mistake.
constexpr int kMaxBlendShapes = 64;
}  // namespace

void PrimitiveRenderer::CheckContent(std::vector<std::string>& problems) const {
  if (primitive == PrimitiveKind::segment && (!from || !to)) {
    problems.push_back("a segment needs \"from\" and \"to\"");
  }
  if (radius < 0 || top_radius < 0 || height < 0 || tube_radius < 0) {
    problems.push_back("\"radius\", \"top_radius\", \"height\" and \"tube_radius\" are 0 or more");
  }
  if (submesh < 0) problems.push_back("\"submesh\" is a material slot, 0 or more");
  if (part_of.get() == this) problems.push_back("\"part_of\" names another renderer, not this one");
  for (const BlendShapeData& shape : blend_shapes) {
    if (shape.index < 0 || shape.index >= kMaxBlendShapes) {
      problems.push_back(fmt::format("blend shape {} is outside 0 to {}", shape.index, kMaxBlendShapes - 1));
    }
  }
  if (blend_shape_weights.size() > std::size_t(kMaxBlendShapes)) {
    problems.push_back(fmt::format("more than {} blend-shape weights", kMaxBlendShapes));
  }
}

void PrimitiveRenderer::OnEnable() { world().Service<RenderWorld>().Add(*this); }
void PrimitiveRenderer::OnDisable() { world().Service<RenderWorld>().Remove(*this); }

float PrimitiveRenderer::GetBlendShapeWeight(int index) const {
  // Weights never set read as 0, and reading does not grow the list.
  if (index < 0 || index >= int(blend_shape_weights.size())) return 0.0f;
  return blend_shape_weights[std::size_t(index)];
}

void PrimitiveRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= kMaxBlendShapes) {
    Log::Once(fmt::format("blend-shape:{}:{}", gameObject().Path(), index),
              fmt::format("PrimitiveRenderer on {}: no blend shape {} (0 to {})", gameObject().Path(), index,
                          kMaxBlendShapes - 1));
    return;
  }
  // The gap is filled with zeros: setting index 14 on an empty list makes 15 entries. The check
  // above caps the list at 64.
  if (index >= int(blend_shape_weights.size())) blend_shape_weights.resize(std::size_t(index) + 1, 0.0f);
  blend_shape_weights[std::size_t(index)] = weight;
}

// Contributions add up rather than multiply: `widen` 0.6 at weight 50 gives 1.3, and a second
// shape of 0.2 at weight 100 makes it 1.5. The shapes are this part's own; only the weights come
// from `part_of`, one step up and no further.
float PrimitiveRenderer::Widening() const {
  const PrimitiveRenderer* weights = part_of ? part_of.get() : this;
  float w = 1.0f;
  for (const BlendShapeData& shape : blend_shapes)
    w += shape.widen * weights->GetBlendShapeWeight(shape.index) / 100.0f;
  return w;
}

const Material* PrimitiveRenderer::DrawMaterial() const {
  const PrimitiveRenderer* owner = part_of ? part_of.get() : this;
  // The slot number is this part's, even when the material list belongs to the owner.
  return owner->shared_material(submesh);
}

bool PrimitiveRenderer::IsDrawn() const {
  if (primitive == PrimitiveKind::none || !IsActiveAndEnabled()) return false;
  // The owner's own primitive is not checked, so a body of kind `none` still lets its parts show.
  return !part_of || part_of->IsActiveAndEnabled();
}

// On failure `a` and `b` are left unset, so callers must check the result before using them. The
// message is logged once per object path.
bool PrimitiveRenderer::SegmentEnds(glm::vec3& a, glm::vec3& b) const {
  if (!from || !to) {
    Log::Once(fmt::format("segment-ends:{}", gameObject().Path()),
              fmt::format("PrimitiveRenderer on {}: a segment needs \"from\" and \"to\"; it is not drawn",
                          gameObject().Path()));
    return false;
  }
  a = from->Position();
  b = to->Position();
  return true;
}

float PrimitiveRenderer::SegmentRadius() const {
  // Absolute values keep a mirrored scale from giving a negative radius. A radius of 0.1 under
  // scale (1, 2, 1) becomes 0.2 before widening.
  glm::vec3 s = glm::abs(transform().LossyScale());
  return radius * std::max({s.x, s.y, s.z}) * Widening();
}

PrimitiveShape PrimitiveRenderer::Shape() const {
  PrimitiveShape shape;
  shape.size = size;
  shape.radius = radius;
  shape.top_radius = top_radius;
  shape.height = height;
  shape.tube_radius = tube_radius;
  if (primitive == PrimitiveKind::none) return shape;
  if (primitive == PrimitiveKind::segment) {
    glm::vec3 a, b;
    // The shape still has kind `none` here, so a segment lacking an end comes back as nothing to
    // draw.
    if (!SegmentEnds(a, b)) return shape;
    // A capsule from one end to the other: its caps round the joints.
    float r = SegmentRadius();
    glm::vec3 d = b - a;
    float length = glm::length(d);
    // Ends that nearly coincide give no direction to divide out, so the capsule stays upright and
    // shrinks to about a sphere.
    glm::quat turn = length > 1e-6f ? glm::rotation(glm::vec3(0, 1, 0), d / length) : glm::quat(1, 0, 0, 0);
    shape.kind = PrimitiveKind::capsule;
    shape.radius = r;
    // The height includes both caps: ends 1 apart with radius 0.1 give 1.2, which puts the cap
    // centres on the ends.
    shape.height = length + 2.0f * r;
    // No scale goes in here, because the length and radius are already in world units.
    shape.model = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(turn);
    return shape;
  }
  shape.kind = primitive;
  float w = Widening();
  // Applied from right to left: widen across the axis, move to `center`, then take the object's
  // pose. Widening after the move would stretch the offset too.
  shape.model = transform().LocalToWorld() * glm::translate(glm::mat4(1.0f), center) *
                glm::scale(glm::mat4(1.0f), glm::vec3(w, 1.0f, w));
  return shape;
}

Bounds PrimitiveRenderer::WorldBounds() const {
  if (primitive == PrimitiveKind::none) return {};
  if (primitive == PrimitiveKind::segment) {
    glm::vec3 a, b;
    if (!SegmentEnds(a, b)) return {};
    Bounds out;
    out.Encapsulate(a);
    out.Encapsulate(b);
    // Growing the box around both ends by the radius takes in the round caps.
    out.Expand(SegmentRadius());
    return out;
  }
  // Half extents of the shape in its own frame (standing along y).
  glm::vec3 e(0.0f);
  switch (primitive) {
    case PrimitiveKind::box:
      e = glm::abs(size) * 0.5f;
      break;
    case PrimitiveKind::sphere:
      e = glm::vec3(radius);
      break;
    case PrimitiveKind::capsule:
      // A height below two radii still leaves both caps, so the half height is never less than the
      // radius.
      e = {radius, std::max(height * 0.5f, radius), radius};
      break;
    case PrimitiveKind::cylinder:
      e = {radius, height * 0.5f, radius};
      break;
    case PrimitiveKind::cone: {
      // Either end may be the wider one.
      float r = std::max(radius, top_radius);
      e = {r, height * 0.5f, r};
      break;
    }
    case PrimitiveKind::torus:
      // The ring lies flat in x and z, so only the tube's thickness counts along y.
      e = {radius + tube_radius, tube_radius, radius + tube_radius};
      break;
    case PrimitiveKind::plane:
      e = {std::abs(size.x) * 0.5f, 0.0f, std::abs(size.z) * 0.5f};
      break;
    case PrimitiveKind::quad:
      e = {std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, 0.0f};
      break;
    case PrimitiveKind::disc:
      e = {radius, radius, 0.0f};
      break;
    case PrimitiveKind::none:
    case PrimitiveKind::segment:
      break;
  }
  e = glm::abs(e);
  // Widens x and z only, as Shape does, and leaves `center` unscaled. A box 1 wide at widening 1.6
  // has a half extent of 0.8 in x.
  float w = std::abs(Widening());
  e.x *= w;
  e.z *= w;
  return Bounds::Transformed(center, e, transform().LocalToWorld());
}

}  // namespace lumi
