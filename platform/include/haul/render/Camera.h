#pragma once

#include <cstdint>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// What a camera does with its part of the screen before drawing the world: paint the sky,
// fill it with clearColor, or keep the picture and only start a fresh depth (a camera drawn
// over another).
enum class CameraClear { Sky, Color, Depth };

// A perspective view of the world from its object, looking along the object's forward (+z)
// with its up (+y) up and its right (+x) on the right of the screen. Cameras draw in order
// of depth, lowest first; a disabled camera or one on an inactive object draws nothing.
class Camera : public BehaviourOf<Camera> {
 public:
  float fieldOfView = 60;  // degrees, vertical
  float nearClip = 0.3f;   // metres
  float farClip = 1000;    // metres
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  CameraClear clearFlags = CameraClear::Sky;
  std::int32_t depth = 0;     // lower draws first
  Rect viewport{0, 0, 1, 1};  // normalised screen rectangle from the bottom left
  // At most this many world pictures a second (0: every frame), for a slowly drifting menu
  // backdrop: a software GL pays for every one. The flat layer still shows at once.
  float framesPerSecond = 0;

  static void Fields(FieldTable<Camera>& t);

  // World to eye space of the usual GL kind (the eye looks down its -z).
  Mat4 ViewMatrix() const;
  // The perspective for a viewport of that width over height.
  Mat4 ProjectionMatrix(float aspect) const;
  // The pixel point (from the bottom left of a screen of that size) a world point shows at;
  // z is its distance in front of the camera in metres (negative: behind).
  Vec3 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;

  // The view of an eye at `position` with that basis; `right`, `up`, `forward` follow the
  // camera's convention (right on screen, up, into the screen).
  static Mat4 ViewFromBasis(Vec3 position, Vec3 right, Vec3 up, Vec3 forward);
};

}  // namespace haul
