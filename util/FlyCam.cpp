#include "util/FlyCam.h"

#include <algorithm>

#include <haul/core/Engine.h>
#include <haul/core/Transform.h>

#include "util/WaypointCam.h"

void FlyCam::Fields(haul::FieldTable<FlyCam>& t) {
  t.Field("currentWaypoint", &FlyCam::currentWaypoint)
      .Field("rotateSpeed", &FlyCam::rotateSpeed)
      .Field("moveSpeed", &FlyCam::moveSpeed)
      .Field("magnitudeMax", &FlyCam::magnitudeMax)
      .Field("holdWhenDrawnInSoftware", &FlyCam::holdWhenDrawnInSoftware);
}

void FlyCam::Update() {
  const auto& chain = WaypointCam::waypoints;
  if (chain.empty() || (holdWhenDrawnInSoftware && engine().drawsInSoftware())) return;
  const auto count = static_cast<std::int32_t>(chain.size());
  // The chain may have shrunk since this index was set.
  if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
  const float dt = engine().time().deltaTime;

  haul::Transform& self = transform();
  const haul::Vec3 here = self.position();
  const haul::Vec3 toWaypoint = chain[static_cast<std::size_t>(currentWaypoint)]->position() - here;
  // Its length in the object's own axes is its length in the world's: a turn keeps lengths.
  const float distance = glm::length(toWaypoint);

  const haul::Vec3 up(0, 1, 0);
  // A waypoint at the object, or straight above or below it, gives no heading to turn to.
  if (glm::length(glm::cross(toWaypoint, up)) > 1e-6f) {
    const haul::Quat look = glm::quatLookAtLH(glm::normalize(toWaypoint), up);
    self.SetRotation(
        glm::normalize(glm::slerp(self.rotation(), look, std::clamp(dt * rotateSpeed, 0.0f, 1.0f))));
  }
  self.SetPosition(here + self.forward() * (moveSpeed * dt));

  if (distance < magnitudeMax) {
    currentWaypoint += 1;
    if (currentWaypoint >= count) currentWaypoint = 0;
  }
}
