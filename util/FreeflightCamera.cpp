/*
 * Each Update turns first and moves second, so a step follows the view as it stands after this
 * frame's mouse movement. Pitch lives in rotY between frames, while yaw is read back from the
 * rotation.
 */
#include "util/FreeflightCamera.h"

#include <algorithm>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/core/Transform.h>
#include <haul/physics/RigidBody.h>

void FreeflightCamera::Fields(haul::FieldTable<FreeflightCamera>& t) {
  t.Field("speedNormal", &FreeflightCamera::speedNormal)
      .Field("speedFast", &FreeflightCamera::speedFast)
      .Field("mouseSensitivityX", &FreeflightCamera::mouseSensitivityX)
      .Field("mouseSensitivityY", &FreeflightCamera::mouseSensitivityY)
      .Field("rotY", &FreeflightCamera::rotY);
}

void FreeflightCamera::Start() {
  if (auto* body = object().GetComponent<haul::RigidBody>()) body->freezeRotation = true;
}

void FreeflightCamera::Update() {
  const haul::InputSnapshot& input = engine().input();
  if (input.IsPhone()) return;
  haul::Transform& self = transform();
  if (input.rightMouseHeld) {
    const float yaw = haul::ToEulerDegrees(self.localRotation).y + input.Axis("Mouse X") * mouseSensitivityX;
    // The limit acts on the stored pitch, so mouse travel past it is not saved up and turning back
    // responds at once.
    rotY = std::clamp(rotY + input.Axis("Mouse Y") * mouseSensitivityY, -kPitchLimit, kPitchLimit);
    self.localRotation = haul::EulerDegrees(haul::Vec3(-rotY, yaw, 0));
  }
  const float dt = engine().time().deltaTime;
  const auto speed = [&] { return input.KeyHeld(haul::Key::LeftShift) ? speedFast : speedNormal; };
  if (const float v = input.Axis("Vertical"); v != 0)
    self.localPosition += self.localRotation * haul::Vec3(0, 0, v * speed() * dt);
  // The two moves add up without being normalised: both axes at 1 and speed 10 give about 14.1
  // units per second.
  if (const float h = input.Axis("Horizontal"); h != 0)
    self.localPosition += self.localRotation * haul::Vec3(h * speed() * dt, 0, 0);
}
