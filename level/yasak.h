#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/physics/Collider.h>
#include <haul/physics/Collision.h>
#include <haul/scene/FieldTable.h>

#include "level/k_LevelManager.h"

// A forbidden zone: the player's vehicle part named "BoxCollider" touching it loses the level.
// A zone may be a painted area with a trigger volume over it or something solid, so both a
// trigger entered and a contact begun count; staying or leaving does not.
class yasak : public haul::BehaviourOf<yasak> {
 public:
  k_LevelManager* levelManager = nullptr;

  static void Fields(haul::FieldTable<yasak>& t);

  void OnCollisionEnter(const haul::Collision& collision) override;
  void OnTriggerEnter(const haul::Collider& other) override;

 private:
  void Touched(const std::string& name);
};
