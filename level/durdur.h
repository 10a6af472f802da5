#pragma once

#include <haul/core/Behaviour.h>
#include <haul/physics/Collider.h>
#include <haul/physics/Collision.h>
#include <haul/scene/FieldTable.h>

// Beside takip on a traffic vehicle: touching a stop marker ("durdur") switches the vehicle's
// takip off, so it no longer drives.
class durdur : public haul::BehaviourOf<durdur> {
 public:
  static void Fields(haul::FieldTable<durdur>&) {}

  void OnCollisionEnter(const haul::Collision& collision) override;
  // A stop marker may be a trigger volume across the lane as well as a solid thing.
  void OnTriggerEnter(const haul::Collider& other) override;

 private:
  void StopFollowing();
};
