#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The car's accelerator button: 1 in every frame something holds it (a touch on a phone, the
// mouse or W elsewhere), else 0; the car reads it every frame.
class gaz : public haul::BehaviourOf<gaz> {
 public:
  std::int32_t forward = 0;                         // 1 while pressed this frame, else 0
  haul::ScreenPicture* guitexture_pause = nullptr;  // the button's picture

  static void Fields(haul::FieldTable<gaz>& t);
  void Update() override;
  // A hidden button is let go: nothing can hold what nobody can see.
  void OnDisable() override;
};
