#pragma once

#include <epoxy/gl.h>

namespace haul {

// A vertex array with its vertex buffer and, when indexed, its index buffer: the three GL
// names every drawer keeps, made together and let go together.
class GlVertexArray {
 public:
  GlVertexArray() = default;
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;
  ~GlVertexArray() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }

  // Makes the names and leaves the array bound, with its vertex buffer bound for attribute
  // set-up and its index buffer (part of the array's state) bound for filling.
  void Create(bool indexed) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (indexed) {
      glGenBuffers(1, &ibo_);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    }
  }
  bool created() const { return vao_ != 0; }
  // Binds the array and its vertex buffer, for drawing or refilling.
  void Bind() const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace haul
