/*
 * Compiles a vertex and a fragment shader, links them and keeps the resulting GL program until it
 * is replaced or destroyed. Each stage that fails frees what was made so far and reports the
 * driver's log, prefixed with the program's name and the stage. The held program changes only
 * after a successful link, so a failed rebuild leaves the earlier one usable.
 */
#include "GlProgram.h"

#include <vector>

namespace haul {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL counts the terminating zero in the length. At least one zeroed character is kept, so a
  // missing log gives an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum kind, const char* source, const std::string& defines, std::string& error) {
  GLuint shader = glCreateShader(kind);
  std::string text(source);
  const std::size_t afterVersion = text.find('\n');
  // GLSL wants #version ahead of everything but comments and blanks, so the defines go after the
  // first line break, or at the very end when the source has none.
  text.insert(afterVersion == std::string::npos ? text.size() : afterVersion + 1, defines);
  const char* p = text.c_str();
  glShaderSource(shader, 1, &p, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error, const std::string& defines) {
  std::string why;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, why);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + why;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, why);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + why;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion and frees it along with the program, so both
  // outcomes of the link are covered here.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(name) + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // Uniform locations fetched from the old program do not carry over to the new one and must be
  // looked up again.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace haul
