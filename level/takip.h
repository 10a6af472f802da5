#pragma once

#include <cstdint>
#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/core/Transform.h>
#include <haul/physics/Collider.h>
#include <haul/physics/Collision.h>
#include <haul/scene/FieldTable.h>

// A traffic vehicle driving a closed loop of waypoints: every frame it turns a little towards
// the waypoint it is heading for and moves a fixed distance along its own forward axis, and it
// heads for the next waypoint once it is within 8 units of this one, round and round. It moves
// by the frame, not by the second, but stands still while the game is paused, so it cannot
// drive into a paused truck. A stop marker ("durdur") it touches stops it for good.
class takip : public haul::BehaviourOf<takip> {
 public:
  haul::Transform* spawnPoints = nullptr;  // the waypoints are its children, in order
  std::vector<haul::Transform*> waypoint;  // filled from spawnPoints when the scene starts
  float mesafe = 0;                        // units to the current waypoint, as of the last frame
  std::int32_t sayac = 0;                  // index of the current waypoint
  float hizii = 2.8f;                      // the vehicle moves 1 / hizii units a frame
  bool dur = false;                        // stopped for good by a stop marker

  static void Fields(haul::FieldTable<takip>& t);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const haul::Collision& collision) override;
  // A stop marker may be a trigger volume across the lane as well as a solid thing.
  void OnTriggerEnter(const haul::Collider& other) override;
};
