#pragma once

#include <vector>

#include "MeshData.h"
#include "haul/render/RuntimeMesh.h"

namespace haul {

// A run-time mesh's lists as the world shaders read them, in the mesh's own space: missing
// normals are the area-weighted face normals summed at each corner, missing texture
// coordinates 0, missing colours white.
struct RuntimeMeshVertices {
  std::vector<MeshVertex> vertices;
  bool seeThrough = false;        // some vertex colour has alpha below 1
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // the box around the vertices

  // Fills from a mesh whose lists fit together (RuntimeMesh::Valid).
  void Build(const RuntimeMesh& mesh);
};

}  // namespace haul
