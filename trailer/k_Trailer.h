#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/physics/Collision.h>
#include <haul/scene/FieldTable.h>

#include "level/k_LevelManager.h"

// The trailer's body: running into anything but the ground or the trailer's own things
// sounds a crash and ends the level. The crash is played on the trailer's audio source.
class k_Trailer : public haul::BehaviourOf<k_Trailer> {
 public:
  k_LevelManager* levelManager = nullptr;  // found by its tag when the scene starts
  haul::AudioClip CrashSound;

  static void Fields(haul::FieldTable<k_Trailer>& t);

  void Start() override;
  void OnCollisionEnter(const haul::Collision& collision) override;
};
