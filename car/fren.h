#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The car's brake button: 1 in every frame something holds it (a touch on a phone, the mouse
// or S elsewhere), else 0; the car reads it every physics step.
class fren : public haul::BehaviourOf<fren> {
 public:
  std::int32_t brake = 0;                           // 1 while pressed this frame, else 0
  haul::ScreenPicture* guitexture_pause = nullptr;  // the button's picture

  static void Fields(haul::FieldTable<fren>& t);
  void Update() override;
  // A hidden button is let go: nothing can hold what nobody can see.
  void OnDisable() override;
};
