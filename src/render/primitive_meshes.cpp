/*
 * Builds the vertices and triangles of the primitive shapes in code. BuildMesh picks a shape's
 * builder and its segment counts from the detail level; the curved sides go through Grid, which
 * lays out rows and columns and joins them with AddQuad, while the box, the caps and the flat
 * shapes list their own triangles. FormOf tells how the stored positions are to be finished, so it
 * must agree with what the builders store.
 */
#include "render/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace lumi::render {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  // a → b runs along the first grid direction, a → d along the second; the
  // triangles face the side their cross product (second × first) points to.
  m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
}

// A grid of (rows + 1) × (columns + 1) vertices from `at(row, column)`, the
// rows climbing and the columns turning, so the faces point outwards.
template <class At>
void Grid(MeshData& m, int rows, int columns, At at) {
  // Indices are 16 bits, so a mesh can hold at most 65536 vertices; the largest grid built here,
  // Torus(28, 12), has 13 × 29 = 377.
  auto base = std::uint16_t(m.vertices.size());
  for (int i = 0; i <= rows; ++i) {
    // The last column repeats the first one's place with its own uv: sharing the vertex would run
    // the texture backwards from near 1 to 0 across the closing quad.
    for (int j = 0; j <= columns; ++j) m.vertices.push_back(at(i, j));
  }
  auto index = [&](int i, int j) { return std::uint16_t(base + i * (columns + 1) + j); };
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) AddQuad(m, index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j));
  }
}

MeshData Box() {
  MeshData m;
  struct Face {
    glm::vec3 n, u, v;
  };
  // u × v = n for each face, so (0, 1, 2) and (0, 2, 3) face outwards.
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  // Each face has four vertices of its own, 24 in all, since a shared corner could hold only one
  // normal and the edges would shade as if rounded.
  for (const Face& f : faces) {
    auto base = std::uint16_t(m.vertices.size());
    glm::vec3 c = f.n * 0.5f;
    m.vertices.push_back({c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0}});
    m.vertices.push_back({c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0}});
    m.vertices.push_back({c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1}});
    m.vertices.push_back({c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base,
                                       std::uint16_t(base + 2), std::uint16_t(base + 3)});
  }
  return m;
}

glm::vec3 SphereDirection(float latitude, float longitude) {
  return {std::cos(latitude) * std::cos(longitude), std::sin(latitude), std::cos(latitude) * std::sin(longitude)};
}

// Rows run from the bottom pole to the top, with a whole row of vertices squeezed into each pole
// so that every column keeps its own u. One triangle of each quad touching a pole has no area and
// draws nothing.
MeshData Sphere(int rings, int segments) {
  MeshData m;
  Grid(m, rings, segments, [&](int i, int j) {
    float lat = -0.5f * std::numbers::pi_v<float> + std::numbers::pi_v<float> * float(i) / float(rings);
    float lon = kTau * float(j) / float(segments);
    glm::vec3 d = SphereDirection(lat, lon);
    return MeshVertex{d, d, {float(j) / float(segments), float(i) / float(rings)}};
  });
  return m;
}

// Two half spheres, the lower at (0, −1, 0) and the upper at (0, 1, 0); the
// vertex shader spreads them apart by half the straight part, so the band
// between the two equators is the capsule's side.
MeshData Capsule(int half_rings, int segments) {
  MeshData m;
  // The extra row is the band between the equators. With half_rings 5 there are 11 rows of quads:
  // vertex rows 0 to 5 make the lower half, 6 to 11 the upper, and k puts both 5 and 6 at latitude
  // 0.
  const int rows = 2 * half_rings + 1;
  Grid(m, rows, segments, [&](int i, int j) {
    bool upper = i > half_rings;
    int k = upper ? i - 1 : i;  // both equators sit at latitude 0
    float lat = -0.5f * std::numbers::pi_v<float> + std::numbers::pi_v<float> * float(k) / float(2 * half_rings);
    float lon = kTau * float(j) / float(segments);
    glm::vec3 d = SphereDirection(lat, lon);
    return MeshVertex{{0.0f, upper ? 1.0f : -1.0f, 0.0f}, d, {float(j) / float(segments), float(i) / float(rows)}};
  });
  return m;
}

MeshData Cone(int segments) {
  MeshData m;
  Grid(m, 1, segments, [&](int i, int j) {
    float a = kTau * float(j) / float(segments);
    return MeshVertex{{std::cos(a), float(i), std::sin(a)}, glm::vec3(0.0f), {float(j) / float(segments), float(i)}};
  });
  // The caps repeat the rim's vertices because they need a normal straight up or down where the
  // side stores zero.
  for (int top = 0; top < 2; ++top) {
    glm::vec3 n(0.0f, top ? 1.0f : -1.0f, 0.0f);
    auto centre = std::uint16_t(m.vertices.size());
    m.vertices.push_back({{0.0f, float(top), 0.0f}, n, {0.5f, 0.5f}});
    for (int j = 0; j <= segments; ++j) {
      float a = kTau * float(j) / float(segments);
      m.vertices.push_back(
          {{std::cos(a), float(top), std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int j = 0; j < segments; ++j) {
      auto rim = std::uint16_t(centre + 1 + j);
      // Seen from above and from below the rim turns opposite ways, so the top cap swaps two
      // corners to keep facing outwards.
      if (top) {
        m.indices.insert(m.indices.end(), {centre, std::uint16_t(rim + 1), rim});
      } else {
        m.indices.insert(m.indices.end(), {centre, rim, std::uint16_t(rim + 1)});
      }
    }
  }
  return m;
}

MeshData Torus(int ring_segments, int tube_segments) {
  MeshData m;
  Grid(m, tube_segments, ring_segments, [&](int i, int j) {
    // Starting at −π puts the seam on the inside of the ring. With 4 tube segments the rows are
    // inner, bottom, outer, top and inner again, climbing on the outer side as Grid expects.
    float v = -std::numbers::pi_v<float> + kTau * float(i) / float(tube_segments);
    float u = kTau * float(j) / float(ring_segments);
    glm::vec3 ring(std::cos(u), 0.0f, std::sin(u));
    glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
    return MeshVertex{ring, n, {float(j) / float(ring_segments), float(i) / float(tube_segments)}};
  });
  return m;
}

// Flat shapes: the plane lies in x/z facing up, the quad and the disc stand
// in x/y facing −z.
MeshData Plane() {
  MeshData m;
  glm::vec3 n(0, 1, 0);
  m.vertices = {{{-0.5f, 0, -0.5f}, n, {0, 0}},
                {{0.5f, 0, -0.5f}, n, {1, 0}},
                {{0.5f, 0, 0.5f}, n, {1, 1}},
                {{-0.5f, 0, 0.5f}, n, {0, 1}}};
  // The edge 0 → 2 crossed with 0 → 1 points to +y, the same way as the normal.
  m.indices = {0, 2, 1, 0, 3, 2};
  return m;
}

MeshData Quad() {
  MeshData m;
  glm::vec3 n(0, 0, -1);
  m.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                {{0.5f, -0.5f, 0}, n, {1, 0}},
                {{0.5f, 0.5f, 0}, n, {1, 1}},
                {{-0.5f, 0.5f, 0}, n, {0, 1}}};
  m.indices = {0, 2, 1, 0, 3, 2};
  return m;
}

MeshData Disc(int segments) {
  MeshData m;
  glm::vec3 n(0, 0, -1);
  m.vertices.push_back({{0, 0, 0}, n, {0.5f, 0.5f}});
  for (int j = 0; j <= segments; ++j) {
    float a = kTau * float(j) / float(segments);
    m.vertices.push_back({{std::cos(a), std::sin(a), 0.0f}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int j = 0; j < segments; ++j) {
    // Vertex 0 is the centre and j + 1 a rim vertex; the last j uses the repeated rim vertex, so
    // no index has to wrap round.
    m.indices.insert(m.indices.end(), {0, std::uint16_t(j + 2), std::uint16_t(j + 1)});
  }
  return m;
}

}  // namespace

MeshForm FormOf(MeshShape shape) {
  switch (shape) {
    case MeshShape::capsule:
    case MeshShape::torus:
      return MeshForm::swept;
    case MeshShape::cone:
      return MeshForm::cone;
    default:
      return MeshForm::rigid;
  }
}

bool IsDoubleSided(MeshShape shape) {
  // These are a single sheet of triangles, so culling back faces would make them vanish from
  // behind.
  return shape == MeshShape::plane || shape == MeshShape::quad || shape == MeshShape::disc;
}

MeshData BuildMesh(MeshShape shape, int detail) {
  // A level out of range takes the nearest one: −1 becomes fine and 7 becomes tiny.
  const int d = std::clamp(detail, 0, kMeshDetailCount - 1);
  switch (shape) {
    case MeshShape::box:
      return Box();
    case MeshShape::sphere:
      return d == 0 ? Sphere(12, 24) : d == 1 ? Sphere(6, 10) : Sphere(4, 6);
    case MeshShape::capsule:
      return d == 0 ? Capsule(5, 20) : d == 1 ? Capsule(2, 10) : Capsule(1, 6);
    case MeshShape::cone:
      return Cone(d == 0 ? 24 : d == 1 ? 10 : 6);
    case MeshShape::torus:
      return d == 0 ? Torus(28, 12) : d == 1 ? Torus(12, 6) : Torus(8, 4);
    case MeshShape::plane:
      return Plane();
    case MeshShape::quad:
      return Quad();
    case MeshShape::disc:
      return Disc(d == 0 ? 32 : d == 1 ? 12 : 8);
    case MeshShape::count:
      break;
  }
  // Reached by count or a value outside the enum: the mesh is empty and has nothing to draw.
  return {};
}

}  // namespace lumi::render
