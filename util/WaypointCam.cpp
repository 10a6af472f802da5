/*
 * Awake fills the shared list with bare transform pointers, which FlyCam follows without checking
 * them, so each pointer must leave the list before its object dies. Two paths see to that:
 * OnDestroy takes out this object's own hierarchy, and a watch registered with the engine takes
 * out single objects as they are removed. The debug drawing walks the hierarchy anew and does not
 * read the shared list.
 */
#include "util/WaypointCam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <haul/core/SceneObject.h>

namespace {

void Gather(haul::SceneObject& o, std::vector<haul::Transform*>& out) {
  out.push_back(&o.transform());
  for (const auto& child : o.children()) Gather(*child, out);
}

void Circle(std::vector<haul::WorldLine>& out, haul::Vec3 centre, haul::Vec3 u, haul::Vec3 v, float radius,
            haul::Color color) {
  constexpr int kSegments = 16;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
    out.push_back(haul::WorldLine{centre + radius * (std::cos(a0) * u + std::sin(a0) * v),
                                  centre + radius * (std::cos(a1) * u + std::sin(a1) * v), color});
  }
}

// Lines cannot fill a ball; rings close together at every latitude and longitude read as one.
void DenseSphere(std::vector<haul::WorldLine>& out, haul::Vec3 centre, float radius, haul::Color color) {
  constexpr int kRings = 6;
  for (int i = 1; i < kRings; ++i) {
    // Latitudes run from -60 to 60 degrees in steps of 30; the poles are left out, as their rings
    // would have no radius. At 60 degrees the ring has half the ball's radius.
    const float lat = std::numbers::pi_v<float> * (static_cast<float>(i) / kRings - 0.5f);
    Circle(out, centre + haul::Vec3(0, radius * std::sin(lat), 0), haul::Vec3(1, 0, 0), haul::Vec3(0, 0, 1),
           radius * std::cos(lat), color);
  }
  for (int i = 0; i < kRings; ++i) {
    // Half a turn is enough, because each upright ring covers both its longitude and the opposite
    // one.
    const float lon = std::numbers::pi_v<float> * static_cast<float>(i) / kRings;
    Circle(out, centre, haul::Vec3(std::cos(lon), 0, std::sin(lon)), haul::Vec3(0, 1, 0), radius, color);
  }
}

}  // namespace

// The watch members stay empty in the copy, so each object registers and frees only its own.
WaypointCam::WaypointCam(const WaypointCam& other)
    : BehaviourOf(other), DebugLineSource(other), WaypointsColor(other.WaypointsColor), draw(other.draw) {}

WaypointCam::~WaypointCam() {
  StopWatching();
}

void WaypointCam::Fields(haul::FieldTable<WaypointCam>& t) {
  t.Field("WaypointsColor", &WaypointCam::WaypointsColor).Field("draw", &WaypointCam::draw);
}

std::vector<haul::Transform*> WaypointCam::Chain() const {
  std::vector<haul::Transform*> chain;
  Gather(object(), chain);
  return chain;
}

void WaypointCam::Awake() {
  waypoints = Chain();
  // A second Awake gathers again but does not register a second watch.
  if (!watch_) {
    watch_ = std::make_unique<RemovalWatch>();
    watched_ = &engine();
    watched_->AddSystem(watch_.get());
  }
}

void WaypointCam::OnDestroy() {
  // Its own hierarchy goes with it (the object, or the whole scene).
  const std::vector<haul::Transform*> mine = Chain();
  // Only its own transforms go, so a chain that another WaypointCam has since gathered elsewhere
  // stays whole.
  std::erase_if(waypoints,
                [&](const haul::Transform* t) { return std::ranges::find(mine, t) != mine.end(); });
  StopWatching();
}

void WaypointCam::StopWatching() {
  // The engine was handed a bare pointer, so the watch is taken off before it is freed. Calling
  // this twice, from OnDestroy and then the destructor, does nothing more.
  if (watched_ && watch_) watched_->RemoveSystem(watch_.get());
  watched_ = nullptr;
  watch_.reset();
}

void WaypointCam::RemovalWatch::ObjectRemoved(haul::SceneObject& object) {
  std::erase(waypoints, &object.transform());
}

void WaypointCam::AddDebugLines(std::vector<haul::WorldLine>& out) const {
  if (!draw) return;
  for (const haul::Transform* t : Chain()) {
    const haul::Vec3 at = t->position();
    DenseSphere(out, at, 1.0f, WaypointsColor);
    haul::AddWireSphere(out, at, 6.0f, WaypointsColor);
  }
}
