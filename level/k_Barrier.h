#pragma once

#include <cstdint>
#include <string>

#include <haul/animation/Animation.h>
#include <haul/core/Behaviour.h>
#include <haul/core/Routine.h>
#include <haul/core/SceneObject.h>
#include <haul/scene/FieldTable.h>

// A barrier gate that goes up and down for ever: it plays "BarrierUp" on its arm, waits,
// plays "BarrierDown", waits, and so on. Once the level has ended the arm stops where it is.
// The waits run on game time, so the gate stands still while the game is paused.
class k_Barrier : public haul::BehaviourOf<k_Barrier> {
 public:
  haul::SceneObject* barrierTube = nullptr;  // the arm, whose Animation has both clips
  std::int32_t timeUp = 5;                   // seconds from the start of the rise to the fall
  std::int32_t timeDown = 5;                 // seconds from the start of the fall to the rise
  bool waiting = false;                      // one of the two routines is waiting
  std::string barrierState = "down";         // where the arm was last sent: "down" or "up"

  static void Fields(haul::FieldTable<k_Barrier>& t);

  void Start() override;
  void Update() override;

  haul::Routine BarrierUp();
  haul::Routine BarrierDown();

 private:
  haul::Animation* ArmAnimation() const;
};
