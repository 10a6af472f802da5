#pragma once

#include <haul/core/Behaviour.h>
#include <haul/physics/Collision.h>
#include <haul/scene/FieldTable.h>

#include "level/k_LevelManager.h"

// The cargo: once it falls onto the ground ("Terrain") or onto a forbidden zone ("yasak")
// the level is lost. It goes on the cargo's body, which hears the contacts of the colliders
// below it. Only contacts count, not trigger volumes: a load carried through a zone's volume
// on the bed has not fallen (the zone itself answers to the vehicle).
class k_yeredustu : public haul::BehaviourOf<k_yeredustu> {
 public:
  k_LevelManager* levelManager = nullptr;

  static void Fields(haul::FieldTable<k_yeredustu>& t);

  void OnCollisionEnter(const haul::Collision& collision) override;
};
