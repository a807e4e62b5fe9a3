// The triangles behind every primitive the game is built from: a unit box,
// sphere, capsule, cone, torus, plane, quad and disc, each at a fine, a
// coarse and a tiny level of detail (far coins and gates need few triangles).
//
// Capsules, tori and cones are stored in a form the vertex shader finishes
// with each primitive's own radii, so one mesh serves a thin neck and a fat
// belly, a hat's cone and a gate's post:
//   rigid  — the position as it is (the primitive's sizes are in its matrix)
//   swept  — normal × params.x + position × params.y: a capsule (position is
//            (0, ±1, 0), params the radius and half its straight part) and a
//            torus (position on the unit ring, params ring and tube radius)
//   cone   — position (cos a, t, sin a) with t 0 at the bottom and 1 at the
//            top, params bottom radius, top radius, height; a side vertex
//            has a zero normal and the shader works out the slope's
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace lumi::render {

enum class MeshShape : std::uint8_t { box, sphere, capsule, cone, torus, plane, quad, disc, count };
enum class MeshForm : std::uint8_t { rigid = 0, swept = 1, cone = 2 };

constexpr int kMeshShapeCount = int(MeshShape::count);
constexpr int kMeshDetailCount = 3;  // 0 fine, 1 coarse, 2 tiny

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, wound clockwise seen from outside
};

MeshForm FormOf(MeshShape shape);
// Flat shapes are seen from both sides.
bool IsDoubleSided(MeshShape shape);
MeshData BuildMesh(MeshShape shape, int detail);

}  // namespace lumi::render
