#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

#include "trailer/k_EngancheCamion.h"

// The hitch button, on the object of its screen picture: a press unhitches a hitched trailer
// and hitches one in reach. On a phone every finger that lands on the picture presses once;
// elsewhere the left mouse button going down over it does.
class k_BotonEngancharDesenganchar : public haul::BehaviourOf<k_BotonEngancharDesenganchar> {
 public:
  k_EngancheCamion* engancheAcopladoScript = nullptr;  // the coupling it works

  static void Fields(haul::FieldTable<k_BotonEngancharDesenganchar>& t);

  void Update() override;
  void Press();
};
