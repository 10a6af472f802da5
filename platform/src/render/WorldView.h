#pragma once

#include "haul/core/Math.h"

namespace haul {

class ShadowMap;

// One camera's view of the world for a pass: matrices, eye and the planes that bound what it
// sees.
struct WorldView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProj{1.0f};
  Vec3 eye{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  Vec4 planes[6];
  float pixelsPerMetre = 1000;  // on screen, for something one metre in front of the eye

  WorldView(const Mat4& viewMatrix, const Mat4& projectionMatrix, Vec3 eyePosition, Vec3 right, Vec3 up,
            Vec3 forward);
  // True unless the sphere lies wholly outside one of the planes.
  bool Sees(Vec3 center, float radius) const;
};

// The light and air a pass is drawn in.
struct WorldLighting {
  Vec3 sunDirection{0, 1, 0};  // towards the sun
  Vec3 sunColor{0, 0, 0};      // colour times intensity; black without a sun
  Vec3 ambient{0.4f, 0.4f, 0.4f};
  Vec3 skyTop{0, 0, 0}, skyHorizon{0, 0, 0}, skyGround{0, 0, 0};
  bool fog = false;
  Vec3 fogColor{0, 0, 0};
  float fogStart = 0, fogEnd = 1;        // metres
  const ShadowMap* shadowMap = nullptr;  // null: no shadows
  float shadowStrength = 0;
};

}  // namespace haul
