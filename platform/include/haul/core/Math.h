#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace haul {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle in pixels. On screen pictures y grows upwards from the bottom left; in the
// immediate-mode GUI it grows downwards from the top left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // Half-open on the far edges, so two rectangles that share an edge never both claim a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A screen element's rectangle in pixels from the bottom left: `inset` is measured from the
// anchor (a normalised screen point) and, with a reference height, given for a screen that
// many pixels high, growing and shrinking with the screen's height.
inline Rect AnchoredScreenRect(Vec2 anchor, const Rect& inset, float referenceHeight, int screenWidth,
                               int screenHeight) {
  const float s = referenceHeight > 0 ? static_cast<float>(screenHeight) / referenceHeight : 1.0f;
  return Rect{anchor.x * static_cast<float>(screenWidth) + inset.x * s,
              anchor.y * static_cast<float>(screenHeight) + inset.y * s, inset.width * s, inset.height * s};
}

// Rotation from Euler angles in degrees, applied z, then x, then y (the order scene files use).
Quat EulerDegrees(Vec3 degrees);
Vec3 ToEulerDegrees(Quat q);

}  // namespace haul
