#include "SkyDrawer.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "WorldShaders.h"

namespace haul {

namespace {
// Rings of the dome in degrees above the horizon: close together where the colours change
// fast, at the horizon. Below the lowest the sky is the flat ground colour, which the
// camera's clear paints for nothing; the dome stops there, as the pixels under the horizon
// are the ones the ground covers again anyway.
constexpr float kRings[] = {-8, -2, 0, 2, 6, 14, 30, 55, 90};
constexpr int kSegments = 24;
}  // namespace

bool SkyDrawer::Init(std::string& error) {
  if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  viewProj_ = program_.Uniform("uViewProj");
  top_ = program_.Uniform("uTop");
  horizon_ = program_.Uniform("uHorizon");
  ground_ = program_.Uniform("uGround");
  sunDirection_ = program_.Uniform("uSunDirection");
  sunColor_ = program_.Uniform("uSunColor");

  std::vector<Vec3> directions;
  std::vector<std::uint32_t> indices;
  constexpr int rings = static_cast<int>(sizeof kRings / sizeof kRings[0]);
  for (float elevation : kRings) {
    const float e = glm::radians(elevation);
    for (int s = 0; s <= kSegments; ++s) {
      const float a = static_cast<float>(s) / kSegments * 6.2831853f;
      directions.emplace_back(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
    }
  }
  const auto stride = static_cast<std::uint32_t>(kSegments + 1);
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      for (std::uint32_t i : {a, a + stride, a + 1, a + 1, a + stride, a + stride + 1}) indices.push_back(i);
    }
  indexCount_ = static_cast<GLsizei>(indices.size());
  arrays_.Create(true);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(Vec3)), directions.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return true;
}

void SkyDrawer::Draw(const WorldView& view, const WorldLighting& lighting) {
  program_.Use();
  Mat4 turnOnly = view.view;
  turnOnly[3] = Vec4(0, 0, 0, 1);  // the dome goes with the eye
  const Mat4 viewProj = view.projection * turnOnly;
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3f(top_, lighting.skyTop.x, lighting.skyTop.y, lighting.skyTop.z);
  glUniform3f(horizon_, lighting.skyHorizon.x, lighting.skyHorizon.y, lighting.skyHorizon.z);
  glUniform3f(ground_, lighting.skyGround.x, lighting.skyGround.y, lighting.skyGround.z);
  glUniform3f(sunDirection_, lighting.sunDirection.x, lighting.sunDirection.y, lighting.sunDirection.z);
  glUniform3f(sunColor_, lighting.sunColor.x, lighting.sunColor.y, lighting.sunColor.z);
  // Drawn after the solid world, only where it left the far plane: a hidden pixel of the dome
  // costs a depth test instead of a written colour. Nothing comes in front of it by depth.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // seen from inside
  glDisable(GL_BLEND);
  arrays_.Bind();
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace haul
