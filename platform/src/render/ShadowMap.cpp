#include "ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "haul/render/Camera.h"

namespace haul {

namespace {
// How far towards the sun beyond the covered sphere casters still count: tall things just
// outside the view throw shadows into it.
constexpr float kCasterReach = 150;  // metres
}  // namespace

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(int size, std::string& error) {
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Filtered: each lookup blends the answers of the four nearest texels, so shadow edges are
  // soft rather than stair-stepped. It costs a software GL a few milliseconds a frame; one
  // lookup was tried there and the truck's shadow turned into a jagged blob.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float white[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map's framebuffer is incomplete";
    return false;
  }
  return true;
}

void ShadowMap::Fit(Vec3 eye, Vec3 forward, float fieldOfView, float aspect, float nearClip, float distance,
                    Vec3 lightDirection) {
  // The smallest sphere around the view between the near plane and `distance`: its centre
  // lies on the view axis where the near and far corners are equally far.
  const float n = std::max(nearClip, 0.01f), f = std::max(distance, n + 1.0f);
  const float tanY = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
  const float k2 = tanY * tanY * (1 + aspect * aspect);
  float along = (f + n) * (1 + k2) / 2;
  float radius = 0;
  if (along >= f) {
    along = f;
    radius = f * std::sqrt(k2);
  } else {
    radius = std::sqrt((f - along) * (f - along) + f * f * k2);
  }
  radius = std::ceil(radius);  // whole metres: the texel grid keeps its pitch while the view turns
  Vec3 center = eye + glm::normalize(forward) * along;

  const Vec3 fwd = glm::normalize(lightDirection);
  const Vec3 upRef = std::abs(fwd.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 right = glm::normalize(glm::cross(upRef, fwd));
  const Vec3 up = glm::cross(fwd, right);
  texelWorld_ = 2 * radius / static_cast<float>(size_);
  // Move the square in whole texels across the light's view.
  const float cr = std::floor(glm::dot(center, right) / texelWorld_) * texelWorld_;
  const float cu = std::floor(glm::dot(center, up) / texelWorld_) * texelWorld_;
  center = right * cr + up * cu + fwd * glm::dot(center, fwd);

  radius_ = radius;
  depthRange_ = 2 * radius + kCasterReach;
  const Vec3 lightEye = center - fwd * (radius + kCasterReach);
  lightView_ = Camera::ViewFromBasis(lightEye, right, up, fwd);
  lightViewProj_ = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange_) * lightView_;
}

bool ShadowMap::Covers(Vec3 center, float radius) const {
  const Vec4 p = lightView_ * Vec4(center, 1);
  return std::abs(p.x) <= radius_ + radius && std::abs(p.y) <= radius_ + radius && -p.z + radius >= 0 &&
         -p.z - radius <= depthRange_;
}

bool ShadowMap::Reaches(Vec3 center, float radius) const {
  const Vec4 p = lightView_ * Vec4(center, 1);
  return std::abs(p.x) <= radius_ + radius && std::abs(p.y) <= radius_ + radius;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::EndPass() const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace haul
