#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The page-turn arrow back to the first page of the level selection: a touch that begins on its picture turns
// the page. Phones only; on a desktop the arrow also carries a k_digersayfa, which reads the mouse.
class z_oncekki : public haul::BehaviourOf<z_oncekki> {
 public:
  static void Fields(haul::FieldTable<z_oncekki>& t);

  void Update() override;
};
