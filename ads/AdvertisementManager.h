#pragma once

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Turns the banner on when its scene starts: (re)starts the banner bridge with the game's
// banner settings (the publisher id, a banner at the bottom centre that slides in from the
// left and fades out), then enables banners. It keeps no state of its own.
class AdvertisementManager : public haul::BehaviourOf<AdvertisementManager> {
 public:
  static void Fields(haul::FieldTable<AdvertisementManager>& t);

  void Start() override;
};
