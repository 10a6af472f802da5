#pragma once

#include <epoxy/gl.h>

#include <string>

#include "haul/core/Math.h"

namespace haul {

// The sun's depth picture of the world near the camera. The covered region is a square
// around the sphere that holds the camera's view out to the shadow distance; the square
// moves in whole texels, so shadow edges do not crawl when the camera moves.
class ShadowMap {
 public:
  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  bool Init(int size, std::string& error);

  // Places the square for a camera at `eye` looking along `forward` with that vertical field
  // of view (degrees), aspect and near plane, for sunlight travelling along `lightDirection`.
  void Fit(Vec3 eye, Vec3 forward, float fieldOfView, float aspect, float nearClip, float distance,
           Vec3 lightDirection);

  // True when a sphere may throw a shadow into the covered region.
  bool Covers(Vec3 center, float radius) const;
  // True when a sphere reaches into the covered square as the sun sees it: a surface that
  // does not can hold no shadow from the map.
  bool Reaches(Vec3 center, float radius) const;

  void BeginPass() const;  // binds the depth target and clears it
  void EndPass() const;

  const Mat4& lightViewProj() const { return lightViewProj_; }
  GLuint texture() const { return depth_; }
  float texelWorld() const { return texelWorld_; }  // metres per texel
  int size() const { return size_; }

 private:
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
  Mat4 lightView_{1.0f};
  Mat4 lightViewProj_{1.0f};
  float radius_ = 1;
  float depthRange_ = 1;
  float texelWorld_ = 0.01f;
};

}  // namespace haul
