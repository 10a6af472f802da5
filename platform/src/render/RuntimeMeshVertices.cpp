/*
 * Turns a RuntimeMesh's separate lists into one interleaved vertex array with its bounds and a
 * transparency flag, reading the lists unchecked, so the mesh must satisfy Valid first.
 */
#include "RuntimeMeshVertices.h"

#include <glm/glm.hpp>

namespace haul {

void RuntimeMeshVertices::Build(const RuntimeMesh& mesh) {
  const auto& positions = mesh.vertices();
  const auto& tris = mesh.triangles();
  vertices.resize(positions.size());
  // Starts inside out, so the first vertex sets both corners.
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  seeThrough = false;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    MeshVertex& v = vertices[i];
    v.position = positions[i];
    v.normal = mesh.normals().empty() ? Vec3(0) : mesh.normals()[i];
    v.uv = mesh.uvs().empty() ? Vec2(0) : mesh.uvs()[i];
    if (mesh.colors().empty()) {
      v.color = Vec4(1);
    } else {
      const Color& c = mesh.colors()[i];
      v.color = Vec4(c.r, c.g, c.b, c.a);
    }
    seeThrough = seeThrough || v.color.a < 1.0f;
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  if (mesh.normals().empty()) {
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
      MeshVertex &a = vertices[tris[t]], &b = vertices[tris[t + 1]], &c = vertices[tris[t + 2]];
      // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh more
      // in a shared vertex's normal.
      const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += n, b.normal += n, c.normal += n;
    }
    for (MeshVertex& v : vertices) {
      const float len = glm::length(v.normal);
      // Vertices used by no triangle, or only by degenerate ones, point up instead of dividing by
      // zero.
      v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
    }
  }
  if (positions.empty()) lo = hi = Vec3(0);
}

}  // namespace haul
