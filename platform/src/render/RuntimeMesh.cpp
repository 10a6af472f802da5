/*
 * Keeps a mesh's geometry as parallel per-vertex lists and one list of triangle indices, each
 * replaced whole by its own setter, which also marks the mesh dirty; the lists may disagree
 * between two setter calls, and Valid tells whether they fit together.
 */
#include "haul/render/RuntimeMesh.h"

namespace haul {

void RuntimeMesh::Fields(FieldTable<RuntimeMesh>& t) {
  t.Field("material", &RuntimeMesh::material)
      .Field("castShadows", &RuntimeMesh::castShadows)
      .Field("receiveShadows", &RuntimeMesh::receiveShadows);
}

void RuntimeMesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
  MarkDirty();
}

// Assigning into the existing lists keeps their storage, so a mesh rebuilt every physics
// step stops allocating once it has reached its size.
void RuntimeMesh::SetVertices(const std::vector<Vec3>& vertices) {
  vertices_.assign(vertices.begin(), vertices.end());
  MarkDirty();
}

void RuntimeMesh::SetNormals(const std::vector<Vec3>& normals) {
  normals_.assign(normals.begin(), normals.end());
  MarkDirty();
}

void RuntimeMesh::SetUVs(const std::vector<Vec2>& uvs) {
  uvs_.assign(uvs.begin(), uvs.end());
  MarkDirty();
}

void RuntimeMesh::SetColors(const std::vector<Color>& colors) {
  colors_.assign(colors.begin(), colors.end());
  MarkDirty();
}

void RuntimeMesh::SetTriangles(const std::vector<std::uint32_t>& indices) {
  triangles_.assign(indices.begin(), indices.end());
  MarkDirty();
}

// Normals, UVs and colours may each be left out, but a list that is present needs one entry per
// vertex. A mesh with no vertices and no triangles passes.
bool RuntimeMesh::Valid() const {
  const std::size_t n = vertices_.size();
  if (triangles_.size() % 3 != 0) return false;
  if (!normals_.empty() && normals_.size() != n) return false;
  if (!uvs_.empty() && uvs_.size() != n) return false;
  if (!colors_.empty() && colors_.size() != n) return false;
  // With 4 vertices, indices 0 to 3 pass and 4 fails.
  for (std::uint32_t i : triangles_)
    if (i >= n) return false;
  return true;
}

}  // namespace haul
