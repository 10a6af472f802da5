/*
 * Keeps one indexed mesh in a pair of GL buffers and draws it in instanced copies. The first
 * upload makes the vertex array; later uploads and the partial writes refill the same buffers, and
 * drawing does nothing until that array exists. The per-vertex attributes are recorded once, while
 * the per-instance ones are pointed anew at each draw, because the caller chooses the instance
 * buffer and the offset.
 */
#include "GlMesh.h"

#include "GlVertexLayout.h"

namespace haul {

void GlMesh::Create() {
  arrays_.Create(true);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  FloatAttribute(0, 3, stride, offsetof(MeshVertex, position));
  FloatAttribute(1, 3, stride, offsetof(MeshVertex, normal));
  FloatAttribute(2, 2, stride, offsetof(MeshVertex, uv));
  FloatAttribute(3, 4, stride, offsetof(MeshVertex, color));
  // These locations step once per instance. Their pointers are left to Draw, since no instance
  // buffer is known yet.
  for (GLuint loc = 4; loc <= 8; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
}

void GlMesh::Upload(const MeshVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                    std::size_t indexCount) {
  if (!arrays_.created()) Create();
  arrays_.Bind();
  const std::size_t vBytes = vertexCount * sizeof(MeshVertex);
  const std::size_t iBytes = indexCount * sizeof(std::uint32_t);
  if (vBytes > vboBytes_) {
    // Half as much again is reserved: 1000 bytes into an empty mesh allocate 1500, so a later 1400
    // fit in place. Reallocating drops the old contents, which is harmless as the whole mesh is
    // written next.
    vboBytes_ = vBytes + vBytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (vBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), vertices);
  if (iBytes > iboBytes_) {
    iboBytes_ = iBytes + iBytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (iBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), indices);
  glBindVertexArray(0);
  indexCount_ = static_cast<GLsizei>(indexCount);
}

// The limit is the reserved room, not the last upload's size, so a write may extend into the spare
// part.
bool GlMesh::WriteVertices(std::size_t first, const MeshVertex* vertices, std::size_t count) {
  if (!arrays_.created() || first + count > vertexCapacity()) return false;
  if (count == 0) return true;
  arrays_.Bind();
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshVertex)),
                  static_cast<GLsizeiptr>(count * sizeof(MeshVertex)), vertices);
  glBindVertexArray(0);
  return true;
}

bool GlMesh::WriteIndices(std::size_t first, const std::uint32_t* indices, std::size_t count) {
  if (!arrays_.created() || first + count > indexCapacity()) return false;
  if (count == 0) return true;
  arrays_.Bind();  // the index buffer is part of the array's state
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(std::uint32_t)),
                  static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), indices);
  glBindVertexArray(0);
  return true;
}

void GlMesh::Draw(GLuint instanceBuffer, std::size_t offset, GLsizei count) const {
  if (!arrays_.created() || indexCount_ == 0 || count <= 0) return;
  arrays_.Bind();
  // An attribute pointer remembers the array buffer bound when it is set, so this must replace the
  // mesh's own vertex buffer first.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // A matrix takes four locations, one per column: column 2 goes to location 6, 32 bytes into the
  // model matrix.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          VertexOffset(offset + offsetof(MeshInstance, model) + column * sizeof(Vec4)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        VertexOffset(offset + offsetof(MeshInstance, color)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
}

}  // namespace haul
