#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The accelerator: a held switch, 1 in every frame something presses it. Pressed, its picture (the screen
// picture on its own object) is drawn a little fainter. The truck reads the value every physics step.
class k_PedalAcelerador : public haul::BehaviourOf<k_PedalAcelerador> {
 public:
  std::int32_t forward = 0;  // 1 while pressed this frame, else 0

  static void Fields(haul::FieldTable<k_PedalAcelerador>& t);
  void Update() override;
  // Hidden (the level ended) is released: nothing can hold a pedal nobody can see.
  void OnDisable() override;
};
