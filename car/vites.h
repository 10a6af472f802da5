#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The car's forward/reverse lever, shown by its own picture. On a phone each finger lifted
// over it flips it (two lifted in one frame flip it twice); elsewhere the left mouse button
// going down over it does.
class vites : public haul::BehaviourOf<vites> {
 public:
  haul::Picture texturaReverse;             // shown while in reverse
  haul::ScreenPicture* gTexture = nullptr;  // the lever's picture: hit-tested and re-textured
  haul::Picture texturaForward;             // shown while forward
  bool palancaReversa = false;              // false: forward, true: reverse

  static void Fields(haul::FieldTable<vites>& t);
  void Update() override;
  void Toggle();
};
