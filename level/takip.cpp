#include "level/takip.h"

#include <cmath>
#include <string>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>

namespace {

constexpr const char* kStopMarker = "durdur";
constexpr float kReach = 8;     // units: this close, the vehicle goes on to the next waypoint
constexpr float kTurn = 0.05f;  // share of the way to the waypoint's heading turned each frame

// Units moved a frame; 0 when hizii gives no finite distance (0, or not a number).
float StepLength(float hizii) {
  if (hizii == 0) return 0;
  const float step = 1.0f / hizii;
  return std::isfinite(step) ? step : 0;
}

}  // namespace

void takip::Fields(haul::FieldTable<takip>& t) {
  t.Field("spawnPoints", &takip::spawnPoints)
      .Field("mesafe", &takip::mesafe)
      .Field("sayac", &takip::sayac)
      .Field("hizii", &takip::hizii)
      .Field("dur", &takip::dur);
}

void takip::Start() {
  waypoint.clear();
  if (spawnPoints)
    for (const auto& child : spawnPoints->object().children()) waypoint.push_back(&child->transform());
  if (waypoint.empty())
    engine().log().Warning("takip on \"" + object().Path() + "\": no waypoints to follow; it stands still");
  else if (StepLength(hizii) == 0)
    engine().log().Warning("takip on \"" + object().Path() + "\": hizii " + std::to_string(hizii) +
                           " gives no speed; it stands still");
}

void takip::Update() {
  const float step = StepLength(hizii);
  if (dur || waypoint.empty() || step == 0) return;
  // Paused: frames go on, but a vehicle that kept driving would run into the paused truck and
  // end the level the moment the game resumed.
  if (engine().time().timeScale <= 0) return;
  const auto count = static_cast<std::int32_t>(waypoint.size());
  if (sayac < 0 || sayac >= count) sayac = 0;

  haul::Transform& self = transform();
  const haul::Vec3 here = self.position();
  const haul::Vec3 target = waypoint[sayac]->position();
  mesafe = glm::distance(here, target);
  const haul::Vec3 up(0, 1, 0);
  const haul::Vec3 toTarget = target - here;
  // A waypoint right above, below or at the vehicle gives no heading to turn to.
  if (glm::length(glm::cross(toTarget, up)) > 1e-4f) {
    const haul::Quat look = glm::quatLookAtLH(glm::normalize(toTarget), up);
    self.SetRotation(glm::normalize(glm::slerp(self.rotation(), look, kTurn)));
  }
  self.SetPosition(here + self.forward() * step);
  if (mesafe <= kReach) sayac += 1;
  if (sayac >= count) sayac = 0;
}

void takip::OnCollisionEnter(const haul::Collision& collision) {
  if (collision.name == kStopMarker) dur = true;
}

void takip::OnTriggerEnter(const haul::Collider& other) {
  if (other.object().name() == kStopMarker) dur = true;
}
