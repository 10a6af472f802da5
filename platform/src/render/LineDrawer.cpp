/*
 * Turns coloured world-space segments into vertex pairs and draws them with one GL_LINES call.
 * Init must have succeeded, with a GL context current, before Draw is used. Draw leaves blending
 * off and depth writes on, but depth testing and culling stay off, so a later pass that wants them
 * must enable them.
 */
#include "LineDrawer.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "GlVertexLayout.h"

namespace haul {

namespace {

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace

bool LineDrawer::Init(std::string& error) {
  if (!program_.Build("lines", kLineVertex, kLineFragment, error)) return false;
  viewProj_ = program_.Uniform("uViewProj");
  arrays_.Create(false);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // Locations 0 and 1 must match the layout numbers in kLineVertex, and the component counts those
  // of Vertex.
  FloatAttribute(0, 3, stride, offsetof(Vertex, position));
  FloatAttribute(1, 4, stride, offsetof(Vertex, color));
  glBindVertexArray(0);
  return true;
}

void LineDrawer::Draw(const std::vector<WorldLine>& lines, const WorldView& view) {
  if (lines.empty()) return;
  vertices_.clear();
  vertices_.reserve(lines.size() * 2);
  for (const WorldLine& l : lines) {
    const Vec4 c(l.color.r, l.color.g, l.color.b, l.color.a);
    vertices_.push_back(Vertex{l.from, c});
    vertices_.push_back(Vertex{l.to, c});
  }
  program_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The fragment shader has already multiplied colour by alpha, hence GL_ONE. Red at alpha 0.5
  // over white gives red 0.5 + 0.5 = 1 and green 0 + 0.5 = 0.5.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  arrays_.Bind();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

}  // namespace haul
