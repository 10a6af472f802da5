#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Turns the banner off when its scene starts.
class AdvertisementManagerkapat : public haul::BehaviourOf<AdvertisementManagerkapat> {
 public:
  static void Fields(haul::FieldTable<AdvertisementManagerkapat>& t);

  void Start() override;
};
