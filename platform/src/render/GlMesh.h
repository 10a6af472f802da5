#pragma once

#include <epoxy/gl.h>

#include "GlVertexArray.h"

#include <cstddef>
#include <cstdint>

#include "MeshData.h"

namespace haul {

// What each drawn copy of a mesh brings: where it stands and its colour.
struct MeshInstance {
  Mat4 model{1.0f};
  Vec4 color{1, 1, 1, 1};
};

// A mesh in GL buffers, drawn in copies whose MeshInstance data sits in a shared instance
// buffer. Attribute locations: 0 position, 1 normal, 2 uv, 3 colour, 4..7 model matrix,
// 8 instance colour.
class GlMesh {
 public:
  GlMesh() = default;
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  // Replaces the mesh. Buffers grow when needed and are otherwise written in place, so a
  // mesh rebuilt often does not reallocate.
  void Upload(const MeshVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
              std::size_t indexCount);
  void Upload(const MeshData& data) {
    Upload(data.vertices.data(), data.vertices.size(), data.indices.data(), data.indices.size());
  }

  // Draws `count` copies whose data starts at byte `offset` of `instanceBuffer`.
  void Draw(GLuint instanceBuffer, std::size_t offset, GLsizei count) const;
  GLsizei indexCount() const { return indexCount_; }

 private:
  void Create();

  GlVertexArray arrays_;
  std::size_t vboBytes_ = 0, iboBytes_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace haul
