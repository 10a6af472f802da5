#pragma once

#include <haul/core/Behaviour.h>
#include <haul/physics/Collider.h>
#include <haul/scene/FieldTable.h>

#include "level/k_LevelManager.h"

// The goal: its object's trigger volume wins the level when the player's vehicle part named
// "BoxCollider" enters it. Only the moment of entering counts, so a vehicle parked inside
// wins once.
class finish : public haul::BehaviourOf<finish> {
 public:
  k_LevelManager* levelManager = nullptr;

  static void Fields(haul::FieldTable<finish>& t);

  void OnTriggerEnter(const haul::Collider& other) override;
};
