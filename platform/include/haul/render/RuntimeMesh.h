#pragma once

#include <cstdint>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/render/Material.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// A mesh that code builds and rebuilds (skid marks, trails), drawn on its object with one
// material. Vertices are in the object's space. Normals, texture coordinates and colours are
// optional; when given, each list has one entry per vertex. Triangles list vertex indices in
// threes, front faces winding clockwise as seen from the front.
//
// Every Set... and Clear marks the mesh changed; code that edits through the mutable lists
// calls MarkDirty. The renderer uploads a mesh again only after it changed.
class RuntimeMesh : public BehaviourOf<RuntimeMesh> {
 public:
  Material material;
  bool castShadows = false;
  bool receiveShadows = true;

  static void Fields(FieldTable<RuntimeMesh>& t);

  void Clear();
  void SetVertices(const std::vector<Vec3>& vertices);
  void SetNormals(const std::vector<Vec3>& normals);
  void SetUVs(const std::vector<Vec2>& uvs);
  void SetColors(const std::vector<Color>& colors);
  void SetTriangles(const std::vector<std::uint32_t>& indices);

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  std::vector<Vec3>& mutableVertices() { return vertices_; }
  std::vector<Color>& mutableColors() { return colors_; }

  void MarkDirty() { ++version_; }
  // Goes up with every change; the renderer compares it with what it last uploaded.
  std::uint64_t version() const { return version_; }
  // True when the lists fit together: whole triangles, indices in range, optional lists empty
  // or one entry per vertex. A mesh that does not fit is not drawn.
  bool Valid() const;

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  std::uint64_t version_ = 1;
};

}  // namespace haul
