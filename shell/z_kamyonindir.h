#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// A picture button on a menu screen that opens the store page of another of our games. It
// answers to touches on phones only; its object carries the picture.
class z_kamyonindir : public haul::BehaviourOf<z_kamyonindir> {
 public:
  // The promoted game's store id; the build's settings give it.
  static inline std::string productId;
  static void ResetClassValues();

  static void Fields(haul::FieldTable<z_kamyonindir>& t);

  void Update() override;
};
