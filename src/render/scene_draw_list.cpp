/*
 * Turns a render world and one camera's view into plain arrays that a renderer can upload and
 * draw. Build drops what lies outside the view, its layers or the fog, then makes an instance of
 * each primitive left. See-through ones become single-instance batches at once, while opaque ones
 * wait in a pending list until a sorted key gathers them into runs. Shadows, line ribbons and
 * particle quads then append to one shared vertex and index array, each draw remembering its own
 * index range. The see-through list is sorted last, because primitives, lines and particles all
 * add to it.
 */
#include "render/scene_draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"

namespace lumi::render {

namespace {

// A primitive smaller than this many pixels across is drawn with the coarse
// mesh, and below the second with the tiny one: nobody counts the facets of
// a coin thirty metres away.
constexpr float kCoarseBelowPixels = 40.0f;
constexpr float kTinyBelowPixels = 12.0f;
// Characters are told apart by their tag; each gets a soft shadow.
constexpr const char* kCharacterTags[] = {"Player", "Bot"};
// The walk up from an object looks at no more than this many transforms, the object's own
// included.
constexpr int kMaxCharacterDepth = 16;

// A point p is on the inner side when dot(n, p) + d is zero or more. The normal is not unit
// length, so only the sign of that sum means anything, not its size.
struct Plane {
  glm::vec3 n;
  float d;
};

// The six planes of the view volume, facing inwards (clip depth −1..1).
void FrustumPlanes(const glm::mat4& m, Plane out[6]) {
  // glm stores columns, so m[c][r] is column c, row r, and a row has to be gathered across the
  // four columns.
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is in view when −w ≤ x ≤ w, and the same for y and z. With w from row 3 and x from row
  // 0, the left side reads (r3 + r0) · p ≥ 0 and the right side (r3 − r0) · p ≥ 0. The order is
  // left, right, bottom, top, near, far.
  glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) out[i] = {glm::vec3(p[i]), p[i].w};
}

// True only when the whole box is behind one plane. A box that misses the view near a corner, yet
// is not wholly behind a single plane, is kept: it costs a draw but nothing visible is lost.
bool BoxOutside(const Plane planes[6], const glm::vec3& center, const glm::vec3& extents) {
  for (int i = 0; i < 6; ++i) {
    const Plane& pl = planes[i];
    // The box's half size measured along the normal. With n (1, 0, 0), d 5 and extents of 1, a
    // centre at x = −7 gives −7 + 5 + 1 = −1, outside; at x = −5.5 it gives 0.5, so the box still
    // reaches in.
    float reach = std::abs(pl.n.x) * extents.x + std::abs(pl.n.y) * extents.y + std::abs(pl.n.z) * extents.z;
    if (glm::dot(pl.n, center) + pl.d + reach < 0.0f) return true;
  }
  return false;
}

// How far along the view the nearest corner of a box lies: the fog goes by
// this depth.
float NearestDepth(const ViewSetup& view, const Bounds& b) {
  glm::vec3 c = b.center(), e = b.extents();
  // The centre's depth less the box's half size along the view. Looking down z, a centre 10 ahead
  // with extents of 1 gives 9. The result is negative once the box reaches behind the camera.
  return glm::dot(c - view.position, view.forward) - glm::dot(e, glm::abs(view.forward));
}

// The model's normal matrix up to a positive factor: the cofactors need no
// division, so a primitive squashed flat still lights without a NaN.
void NormalMatrix(const glm::mat4& m, glm::vec4 out[3], bool& mirrored) {
  glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  // These cross products are the inverse transpose times the determinant. A scale of (2, 1, 1)
  // gives the diagonal (1, 2, 2), which is twice the true (0.5, 1, 1), so whoever reads the
  // normals must normalize them.
  glm::vec3 n0 = glm::cross(c1, c2), n1 = glm::cross(c2, c0), n2 = glm::cross(c0, c1);
  float det = glm::dot(c0, n0);
  mirrored = det < 0.0f;
  // A negative determinant would turn the normals inwards, so the sign is taken out here. The flag
  // goes on to the batch, because the triangles' winding flips as well.
  float s = mirrored ? -1.0f : 1.0f;
  out[0] = glm::vec4(n0 * s, 0.0f);
  out[1] = glm::vec4(n1 * s, 0.0f);
  out[2] = glm::vec4(n2 * s, 0.0f);
}

bool IsCharacter(const GameObject& object) {
  for (const char* tag : kCharacterTags) {
    if (object.CompareTag(tag)) return true;
  }
  return false;
}

// Starts at the object itself and climbs its parents, so the nearest tagged one wins. Null when
// there is none within kMaxCharacterDepth steps.
const GameObject* CharacterRoot(const GameObject& object) {
  const Transform* t = &object.transform();
  for (int depth = 0; t && depth < kMaxCharacterDepth; ++depth, t = t->parent()) {
    if (IsCharacter(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

bool Transparent(Shading s) { return s == Shading::transparent || s == Shading::additive; }

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Made on the first call and never deleted, so batches may keep its address for as long as the
// program runs.
const Material& DefaultMaterial() {
  static const Material* material = [] {
    auto* m = new Material();
    m->shading = Shading::lit;
    return m;
  }();
  return *material;
}

ViewSetup ViewSetup::Of(const Camera& camera, int width, int height) {
  ViewSetup v;
  // A size of zero or less becomes one pixel, which keeps pixels_per_unit_at_1 from being scaled
  // by nothing.
  v.width = std::max(1, width);
  v.height = std::max(1, height);
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix();
  v.view_projection = v.projection * v.view;
  const Transform& t = camera.transform();
  v.position = t.Position();
  v.right = t.Right();
  v.up = t.Up();
  v.forward = t.Forward();
  // The projection's y scale is 1 / tan(fov / 2): a unit one unit away spans
  // that share of half the picture's height.
  // (Orthographic: its y scale is 1 / half the picture's height.)
  v.pixels_per_unit_at_1 = v.projection[1][1] * 0.5f * float(v.height);
  v.orthographic = camera.orthographic;
  v.culling_mask = camera.culling_mask;
  return v;
}

// The arrays are emptied but keep their memory, so one list reused each frame soon stops
// allocating. In the stats, destroyed or undrawn primitives, other layers, empty bounds and shapes
// of kind none count as listed only, so visible and culled need not add up to listed.
void SceneDrawList::Build(const RenderWorld& render_world, const RenderSettings& settings, const ViewSetup& view) {
  instances.clear();
  opaque.clear();
  transparent_batches.clear();
  vertices.clear();
  indices.clear();
  colored.clear();
  transparent.clear();
  shadows = {};
  stats = {};
  pending_.clear();
  characters_.clear();

  Plane planes[6];
  FrustumPlanes(view.view_projection, planes);
  // Deeper than the fog's end everything is the fog's colour: the designer
  // matches it to the sky's horizon, so those things need not be drawn.
  const float fog_end = settings.fog.enabled ? std::max(settings.fog.end, 0.0f) : std::numeric_limits<float>::max();

  // Materials are numbered afresh in the order this build meets them, so the batch order follows
  // the render world's list and not the materials' addresses.
  material_index_.clear();
  order_.clear();

  const auto& primitives = render_world.primitive_renderers();
  stats.listed = int(primitives.size());
  for (const PrimitiveRenderer* r : primitives) {
    if (r->IsDestroyed() || !r->IsDrawn()) continue;
    const GameObject& object = r->gameObject();
    if (!view.culling_mask.Contains(object.layer())) continue;
    Bounds bounds = r->WorldBounds();
    if (bounds.empty) continue;
    const glm::vec3 center = bounds.center(), extents = bounds.extents();
    // The fog test uses depth along the view, not distance, and takes the box's nearest point: a
    // large thing half in the fog is still drawn.
    if (BoxOutside(planes, center, extents) || NearestDepth(view, bounds) > fog_end) {
      ++stats.culled;
      continue;
    }
    PrimitiveShape shape = r->Shape();
    if (shape.kind == PrimitiveKind::none) continue;
    ++stats.visible;

    // Only parts that passed the culling get here, so a character wholly out of view leaves no
    // shadow. The bounds of its visible parts are joined, and they set the shadow's size further
    // down.
    if (r->cast_shadows) {
      if (const GameObject* root = CharacterRoot(object)) {
        auto it = std::find_if(characters_.begin(), characters_.end(),
                               [root](const CharacterShadow& c) { return c.root == root; });
        if (it == characters_.end()) {
          characters_.push_back({root, bounds});
        } else {
          it->bounds.Encapsulate(bounds);
        }
      }
    }

    PrimitiveInstance inst;
    glm::mat4 model = shape.model;
    MeshShape mesh = MeshShape::box;
    switch (shape.kind) {
      case PrimitiveKind::box:
        // For the rigid shapes the size goes into the matrix and params stay zero. The scale is
        // applied on the right, so it works in the shape's own axes before its placement.
        model = glm::scale(model, shape.size);
        break;
      case PrimitiveKind::sphere:
        mesh = MeshShape::sphere;
        model = glm::scale(model, glm::vec3(shape.radius));
        break;
      case PrimitiveKind::capsule:
      case PrimitiveKind::segment:
        mesh = MeshShape::capsule;
        // The straight part is the height without the two round ends: height 2 and radius 0.5 give
        // 2 · 0.5 − 0.5 = 0.5 as its half. A capsule shorter than its two radii clamps to zero and
        // becomes a sphere.
        inst.params = {shape.radius, std::max(0.0f, shape.height * 0.5f - shape.radius), 0.0f, 0.0f};
        break;
      case PrimitiveKind::cylinder:
        mesh = MeshShape::cone;
        // A cylinder is a cone whose two radii are equal, so both share one mesh and can share a
        // batch.
        inst.params = {shape.radius, shape.radius, shape.height, 0.0f};
        break;
      case PrimitiveKind::cone:
        mesh = MeshShape::cone;
        inst.params = {shape.radius, shape.top_radius, shape.height, 0.0f};
        break;
      case PrimitiveKind::torus:
        mesh = MeshShape::torus;
        // Swept form: the tube's normal times the tube radius, plus the unit
        // ring times the ring radius.
        inst.params = {shape.tube_radius, shape.radius, 0.0f, 0.0f};
        break;
      case PrimitiveKind::plane:
        mesh = MeshShape::plane;
        // size.y is left out and the flat axis keeps scale 1; the quad and the disc below do the
        // same with z.
        model = glm::scale(model, glm::vec3(shape.size.x, 1.0f, shape.size.z));
        break;
      case PrimitiveKind::quad:
        mesh = MeshShape::quad;
        model = glm::scale(model, glm::vec3(shape.size.x, shape.size.y, 1.0f));
        break;
      case PrimitiveKind::disc:
        mesh = MeshShape::disc;
        model = glm::scale(model, glm::vec3(shape.radius, shape.radius, 1.0f));
        break;
      case PrimitiveKind::none:
        break;
    }
    for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
    bool mirrored = false;
    // This has to follow the scaling above, since both the normals and the mirrored flag depend on
    // the final matrix.
    NormalMatrix(model, inst.normal, mirrored);

    float distance = glm::length(center - view.position);
    // The box's diagonal in pixels. With 935 pixels per unit, extents of 0.2 have a diagonal of
    // about 0.69: some 22 pixels at 30 units, the coarse mesh, and 11 at 60, the tiny one. The
    // floor of 0.01 keeps a camera at the very centre from dividing by zero.
    float pixels = glm::length(extents) * 2.0f * view.pixels_per_unit_at_1 /
                   (view.orthographic ? 1.0f : std::max(distance, 0.01f));
    int detail = pixels < kTinyBelowPixels ? 2 : pixels < kCoarseBelowPixels ? 1 : 0;

    const Material* material = r->DrawMaterial();
    if (!material) material = &DefaultMaterial();
    if (Transparent(material->shading)) {
      // See-through primitives are not merged, because each needs its own place in the far-to-near
      // order. Both indices are read from the array sizes before the pushes, so they point at the
      // items about to be added.
      PrimitiveBatch batch{mesh, detail, material, mirrored, int(instances.size()), 1};
      instances.push_back(inst);
      transparent.push_back(
          {TransparentDraw::Kind::primitive, int(transparent_batches.size()), r->sorting_order, distance});
      transparent_batches.push_back(batch);
      continue;
    }
    // The size is read before the insert, so new materials get 0, 1, 2 and so on, and a known one
    // keeps its number.
    auto [it, fresh] = material_index_.try_emplace(material, std::uint32_t(material_index_.size()));
    (void)fresh;
    // Bit 0 is mirrored, bits 1 and 2 the detail, the mesh starts at bit 3 and the material at bit
    // 16. Material 2 with a coarse sphere gives 131072 + 8 + 2 = 131082. The loop below unpacks
    // the same bits, so change both together.
    std::uint64_t key = (std::uint64_t(it->second) << 16) | (std::uint64_t(mesh) << 3) | (std::uint64_t(detail) << 1) |
                        std::uint64_t(mirrored);
    // Only small key and index pairs are sorted, not the instances. Equal keys fall back to the
    // index, so a run keeps the order of the list.
    order_.emplace_back(key, int(pending_.size()));
    pending_.push_back({material, inst, distance});
  }

  // Opaque primitives in runs of one mesh and material: one instanced draw
  // each. The transparent ones took the first instances.
  std::sort(order_.begin(), order_.end());
  // A flag is needed because 0 is a real key: the first material with a fine, unmirrored box.
  bool open = false;
  std::uint64_t open_key = 0;
  for (const auto& [key, index] : order_) {
    const Pending& p = pending_[std::size_t(index)];
    if (!open || key != open_key) {
      PrimitiveBatch batch;
      batch.shape = MeshShape((key >> 3) & 0x1F);
      batch.detail = int((key >> 1) & 3);
      batch.mirrored = (key & 1) != 0;
      batch.material = p.material;
      batch.first = int(instances.size());
      batch.nearest = p.distance;
      opaque.push_back(batch);
      open = true;
      open_key = key;
    }
    instances.push_back(p.instance);
    // The count starts at zero when the batch opens, so the first instance is added here like the
    // rest.
    ++opaque.back().count;
    opaque.back().nearest = std::min(opaque.back().nearest, p.distance);
  }
  // Near runs first: what they cover further back is never shaded (the
  // lawn under the track, the track behind the runner).
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const PrimitiveBatch& a, const PrimitiveBatch& b) { return a.nearest < b.nearest; });
  stats.batches = int(opaque.size());
  stats.transparent = int(transparent_batches.size());

  for (const CharacterShadow& c : characters_) {
    const Transform& t = c.root->transform();
    glm::vec3 e = c.bounds.extents();
    // Slightly wider than the larger horizontal half size: extents of 0.4 and 0.3 give 1.1 · 0.4 =
    // 0.44. The limits keep very small and very large characters within 0.25 to 3 units.
    float radius = std::clamp(1.1f * std::max(e.x, e.z), 0.25f, 3.0f);
    float fade = 1.0f;
    // The second test keeps the division below from a zero or negative span. With fog from 20 to
    // 60, a character at depth 40 gets fade 0.5 and strength 0.275.
    if (settings.fog.enabled && settings.fog.end > settings.fog.start) {
      float d = glm::dot(t.Position() - view.position, view.forward);
      fade = 1.0f - std::clamp((d - settings.fog.start) / (settings.fog.end - settings.fog.start), 0.0f, 1.0f);
    }
    AddShadow(t.Position(), t.Up(), radius, 0.55f * fade);
  }
  stats.shadows = int(characters_.size());

  AddLines(render_world, view, fog_end);
  AddParticles(render_world, view, fog_end);

  // Far things first; a higher sorting order goes over a lower one.
  std::stable_sort(transparent.begin(), transparent.end(), [](const TransparentDraw& a, const TransparentDraw& b) {
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    // Draws that tie on both keep the order they were added in: primitives, then lines, then
    // particles.
    return a.distance > b.distance;
  });
}

// Adds one fan of 41 vertices and 180 indices to the shared arrays. All shadows form a single
// range that runs to the end of the indices, so these calls must follow one another with nothing
// else appended in between.
void SceneDrawList::AddShadow(const glm::vec3& ground, const glm::vec3& up, float radius, float strength) {
  if (shadows.index_count == 0) shadows.first_index = int(indices.size());
  // A fan of three rings: dark in the middle, fading to nothing at the rim.
  glm::vec3 n = glm::length(up) > 1e-4f ? glm::normalize(up) : glm::vec3(0, 1, 0);
  // Any axis not nearly parallel to the normal will do. For an upright normal, (0, 1, 0) would
  // make the cross product zero and the normalize below would fail, so x is used.
  glm::vec3 a = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 u = glm::normalize(glm::cross(n, a));
  glm::vec3 v = glm::cross(n, u);
  // Lifted a little off the ground so the two do not fight for the same depth.
  glm::vec3 centre = ground + n * 0.015f;
  constexpr int kSegments = 20;
  const float ring_radius[2] = {0.55f, 1.0f};
  // Factors on the strength: at 0.55 the centre has alpha 0.55, the inner ring about 0.41 and the
  // rim 0.
  const float ring_alpha[2] = {0.75f, 0.0f};
  glm::vec4 shade(0.07f, 0.08f, 0.16f, strength);
  auto base = std::uint32_t(vertices.size());
  vertices.push_back({centre, {0.5f, 0.5f}, shade});
  for (int ring = 0; ring < 2; ++ring) {
    for (int j = 0; j < kSegments; ++j) {
      float angle = 6.2831853f * float(j) / float(kSegments);
      glm::vec3 p = centre + (u * std::cos(angle) + v * std::sin(angle)) * radius * ring_radius[ring];
      vertices.push_back({p, {0.5f, 0.5f}, {shade.x, shade.y, shade.z, strength * ring_alpha[ring]}});
    }
  }
  // The remainder closes the circle: ring0(20) is ring0(0), the vertex at base + 1. The outer ring
  // starts 20 vertices later.
  auto ring0 = [&](int j) { return base + 1 + std::uint32_t(j % kSegments); };
  auto ring1 = [&](int j) { return base + 1 + kSegments + std::uint32_t(j % kSegments); };
  for (int j = 0; j < kSegments; ++j) {
    indices.insert(indices.end(), {base, ring0(j), ring0(j + 1)});
    indices.insert(indices.end(), {ring0(j), ring1(j), ring1(j + 1), ring0(j), ring1(j + 1), ring0(j + 1)});
  }
  shadows.index_count = int(indices.size()) - shadows.first_index;
}

// Makes each line a ribbon turned towards the camera, with two vertices per point and two
// triangles per segment. Fewer than two points are skipped, which also keeps count − 1 above zero
// where t is worked out.
void SceneDrawList::AddLines(const RenderWorld& render_world, const ViewSetup& view, float fog_end) {
  Plane planes[6];
  FrustumPlanes(view.view_projection, planes);
  for (const LineRenderer* line : render_world.line_renderers()) {
    if (line->IsDestroyed() || !line->IsActiveAndEnabled() || line->position_count() < 2) continue;
    if (!view.culling_mask.Contains(line->gameObject().layer())) continue;
    Bounds bounds = line->WorldBounds();
    if (bounds.empty || BoxOutside(planes, bounds.center(), bounds.extents()) || NearestDepth(view, bounds) > fog_end) {
      continue;
    }
    const int n = line->position_count();
    // A loop repeats its first point at the end: 4 points become 5, giving 10 vertices and 4
    // segments.
    const int count = line->loop ? n + 1 : n;
    std::vector<glm::vec3> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points[std::size_t(i)] = line->WorldPoint(i % n);
    ColorRange range;
    range.material = line->shared_material(0);
    range.first_index = int(indices.size());
    auto base = std::uint32_t(vertices.size());
    for (int i = 0; i < count; ++i) {
      const glm::vec3& p = points[std::size_t(i)];
      glm::vec3 prev = points[std::size_t(std::max(0, i - 1))];
      glm::vec3 next = points[std::size_t(std::min(count - 1, i + 1))];
      // Both ends of a loop are the same point, so both take the neighbours across the join. They
      // get the same sideways direction and the ribbon closes without a notch.
      if (line->loop && (i == 0 || i == count - 1)) {
        prev = points[std::size_t(count - 2)];
        next = points[1];
      }
      glm::vec3 tangent = next - prev;
      // Neighbours that coincide give no direction, and a line running straight at the camera
      // gives no side; the view's own axes stand in so no NaN reaches the vertices.
      if (glm::length(tangent) < 1e-6f) tangent = view.right;
      glm::vec3 to_camera = view.position - p;
      glm::vec3 side = glm::cross(tangent, to_camera);
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : view.up;
      float t = float(i) / float(count - 1);
      float half = 0.5f * (line->start_width + (line->end_width - line->start_width) * t);
      glm::vec4 color = ToVec(Color::Lerp(line->start_color, line->end_color, t));
      vertices.push_back({p - side * half, {t, 0.0f}, color});
      vertices.push_back({p + side * half, {t, 1.0f}, color});
      if (i > 0) {
        // The left vertex of the previous point. Its pair is a and a + 1, this point's pair a + 2
        // and a + 3, and the two triangles join them.
        std::uint32_t a = base + std::uint32_t(2 * (i - 1));
        indices.insert(indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
      }
    }
    range.index_count = int(indices.size()) - range.first_index;
    // A line is sorted as a whole by the centre of its bounds, and the index is read before the
    // push that follows.
    transparent.push_back({TransparentDraw::Kind::colored, int(colored.size()), line->sorting_order,
                           glm::length(bounds.center() - view.position)});
    colored.push_back(range);
    ++stats.lines;
  }
}

// Makes each particle a square facing the camera. They keep the emitter's own order; only the
// emitter as a whole is sorted against other see-through draws.
void SceneDrawList::AddParticles(const RenderWorld& render_world, const ViewSetup& view, float fog_end) {
  Plane planes[6];
  FrustumPlanes(view.view_projection, planes);
  for (const ParticleEmitter* emitter : render_world.particle_emitters()) {
    if (emitter->IsDestroyed() || emitter->particle_count() == 0 || !emitter->IsActiveAndEnabled()) continue;
    if (!view.culling_mask.Contains(emitter->gameObject().layer())) continue;
    Bounds bounds = emitter->WorldBounds();
    if (bounds.empty || BoxOutside(planes, bounds.center(), bounds.extents()) || NearestDepth(view, bounds) > fog_end) {
      continue;
    }
    ColorRange range;
    range.material = emitter->shared_material(0);
    // With no material, or one without a main picture, there is nothing to give the square a
    // shape, so it is marked to be drawn as a round dot.
    range.round = !range.material || !range.material->FindTexture(Material::MainTexId());
    range.first_index = int(indices.size());
    for (const Particle& p : emitter->particles()) {
      glm::vec3 c = emitter->WorldPosition(p);
      float half = 0.5f * emitter->SizeOf(p);
      glm::vec4 color = ToVec(emitter->ColorOf(p));
      // Half the size goes each way from the centre, along the camera's axes: a particle of size
      // 0.4 reaches 0.2 to each side.
      glm::vec3 r = view.right * half, u = view.up * half;
      auto base = std::uint32_t(vertices.size());
      vertices.push_back({c - r - u, {0, 0}, color});
      vertices.push_back({c + r - u, {1, 0}, color});
      vertices.push_back({c + r + u, {1, 1}, color});
      vertices.push_back({c - r + u, {0, 1}, color});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      ++stats.particles;
    }
    range.index_count = int(indices.size()) - range.first_index;
    transparent.push_back({TransparentDraw::Kind::colored, int(colored.size()), emitter->sorting_order,
                           glm::length(bounds.center() - view.position)});
    colored.push_back(range);
  }
}

}  // namespace lumi::render
