#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace haul {

// A byte offset into the bound buffer, in the pointer form GL takes it.
inline const void* VertexOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the GL wants it so
}

// Feeds attribute `location` of the bound vertex array from `components` floats found
// `offset` bytes into each vertex of `stride` bytes in the bound array buffer.
inline void FloatAttribute(GLuint location, GLint components, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, VertexOffset(offset));
}

}  // namespace haul
