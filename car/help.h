#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The car kit's help box in the top left corner: how to switch cameras and how to hide it.
// H flips it, looked at in the physics steps.
class help : public haul::BehaviourOf<help> {
 public:
  bool hide = false;

  static void Fields(haul::FieldTable<help>& t);

  void FixedUpdate() override;
  void OnGUI() override;
};
