#pragma once

#include <epoxy/gl.h>

#include <string>

namespace haul {

// A linked vertex and fragment shader pair. Attribute locations come from the shader text.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with the compiler's or linker's words in `error`. `defines` (lines of "#define X")
  // go right after each source's #version line, to make variants of one shader.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
             const std::string& defines = {});
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace haul
