#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Removes its object once it has been alive for destroyTime seconds of game time, so
// short-lived marks do not pile up. A paused game keeps them.
class destroyAfter : public haul::BehaviourOf<destroyAfter> {
 public:
  float destroyTime = 5;  // seconds
  float timer = 0;        // seconds so far

  static void Fields(haul::FieldTable<destroyAfter>& t);
  void Update() override;
};
