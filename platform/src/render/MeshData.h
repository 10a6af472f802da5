#pragma once

#include <cstdint>
#include <vector>

#include "haul/core/Math.h"

namespace haul {

// One vertex as the world shaders read it.
struct MeshVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
  Vec4 color{1, 1, 1, 1};
};

// A mesh in main memory: vertices, triangles (front faces wind so that the cross product of
// their first two edges points out of the surface) and the radius of a sphere about the
// origin that holds every vertex.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  float radius = 0;  // object units
};

}  // namespace haul
