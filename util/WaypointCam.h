#pragma once

#include <memory>
#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/core/Engine.h>
#include <haul/core/Math.h>
#include <haul/core/Transform.h>
#include <haul/render/DebugLineSource.h>
#include <haul/scene/FieldTable.h>

// Gathers a chain of waypoints for the fly-through cameras (FlyCam): its object, then every
// object below it in hierarchy order. The chain is one list for the whole run; the last
// WaypointCam to wake replaces it. A waypoint that is removed leaves the chain with it, so a
// fly-through never heads for an object that is gone.
//
// With draw on, the tuning view (F3) shows each waypoint as a small solid-looking ball of
// radius 1 inside a wire ball of radius 6, in WaypointsColor; the game itself shows nothing.
class WaypointCam : public haul::BehaviourOf<WaypointCam>, public haul::DebugLineSource {
 public:
  haul::Color WaypointsColor{1, 0, 0, 1};
  bool draw = true;

  // The chain every FlyCam follows, shared across scenes.
  static inline std::vector<haul::Transform*> waypoints;
  static void ResetClassValues() { waypoints.clear(); }

  WaypointCam() = default;
  // A copy gathers its own chain when it wakes and watches for removals of its own.
  WaypointCam(const WaypointCam& other);
  WaypointCam& operator=(const WaypointCam&) = delete;
  ~WaypointCam() override;

  static void Fields(haul::FieldTable<WaypointCam>& t);

  // Every transform of the object's hierarchy: its own first, then depth first.
  std::vector<haul::Transform*> Chain() const;

  void Awake() override;
  void OnDestroy() override;
  void AddDebugLines(std::vector<haul::WorldLine>& out) const override;

 private:
  // Takes a removed object's transform out of the chain, whichever WaypointCam gathered it.
  class RemovalWatch : public haul::EngineSystem {
   public:
    void ObjectRemoved(haul::SceneObject& object) override;
  };
  void StopWatching();

  std::unique_ptr<RemovalWatch> watch_;
  haul::Engine* watched_ = nullptr;
};
