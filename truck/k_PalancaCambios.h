#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The forward/reverse lever: a toggle that shows its state in its own picture. On a phone it
// toggles when a finger is lifted over it (each such finger toggles); elsewhere when the
// left mouse button goes down over it.
class k_PalancaCambios : public haul::BehaviourOf<k_PalancaCambios> {
 public:
  haul::Picture texturaReverse;             // shown while in reverse
  haul::ScreenPicture* gTexture = nullptr;  // the lever's picture: hit-tested and re-textured
  haul::Picture texturaForward;             // shown while forward
  bool palancaReversa = false;              // false: forward, true: reverse

  static void Fields(haul::FieldTable<k_PalancaCambios>& t);
  void Update() override;
  void Toggle();
};
