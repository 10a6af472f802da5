#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The loading screen: shows "Loading..." for a frame while it opens the level the menu chose.
class k_LoadLevel : public haul::BehaviourOf<k_LoadLevel> {
 public:
  static void Fields(haul::FieldTable<k_LoadLevel>& t);

  void Start() override;
};
