#include "SkyDrawer.h"

#include <glm/gtc/type_ptr.hpp>

#include "WorldShaders.h"

namespace haul {

SkyDrawer::~SkyDrawer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyDrawer::Init(std::string& error) {
  if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  inverseViewProj_ = program_.Uniform("uInverseViewProj");
  eye_ = program_.Uniform("uEye");
  top_ = program_.Uniform("uTop");
  horizon_ = program_.Uniform("uHorizon");
  ground_ = program_.Uniform("uGround");
  sunDirection_ = program_.Uniform("uSunDirection");
  sunColor_ = program_.Uniform("uSunColor");
  glGenVertexArrays(1, &vao_);  // the triangle comes from the vertex index alone
  return true;
}

void SkyDrawer::Draw(const WorldView& view, const WorldLighting& lighting) {
  program_.Use();
  const Mat4 inverse = glm::inverse(view.viewProj);
  glUniformMatrix4fv(inverseViewProj_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(eye_, view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(top_, lighting.skyTop.x, lighting.skyTop.y, lighting.skyTop.z);
  glUniform3f(horizon_, lighting.skyHorizon.x, lighting.skyHorizon.y, lighting.skyHorizon.z);
  glUniform3f(ground_, lighting.skyGround.x, lighting.skyGround.y, lighting.skyGround.z);
  glUniform3f(sunDirection_, lighting.sunDirection.x, lighting.sunDirection.y, lighting.sunDirection.z);
  glUniform3f(sunColor_, lighting.sunColor.x, lighting.sunColor.y, lighting.sunColor.z);
  // Only where nothing was drawn: the triangle lies on the far plane.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace haul
