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

  // Room for this many vertices and indices in the buffers as they are.
  std::size_t vertexCapacity() const { return vboBytes_ / sizeof(MeshVertex); }
  std::size_t indexCapacity() const { return iboBytes_ / sizeof(std::uint32_t); }
  // Overwrites a part of an uploaded mesh in place, within its capacity (false, and nothing
  // written, past it). Draws take the first `count` indices once SetIndexCount says so.
  bool WriteVertices(std::size_t first, const MeshVertex* vertices, std::size_t count);
  bool WriteIndices(std::size_t first, const std::uint32_t* indices, std::size_t count);
  void SetIndexCount(std::size_t count) { indexCount_ = static_cast<GLsizei>(count); }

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
