#pragma once

#include <cstdint>
#include <memory>

#include <haul/ads/Interstitial.h>
#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Prepares an interstitial when its scene starts, when the counts call for one: an attempt
// count ("carpma", 1 when unset) of 1, 3 or 5, or else a pause-menu exit count
// ("carpmazxt", 0 when unset) that is a multiple of 3. The interstitial is kept for the whole
// run, for the result buttons' shower and the pause menu to show later.
class a_reklamiste : public haul::BehaviourOf<a_reklamiste> {
 public:
  std::int32_t ty_carp = 0;  // the attempt count read when the scene started

  // The interstitial of the last load; every load replaces it, nothing clears it.
  static inline std::shared_ptr<haul::Interstitial> reklamObjesi;
  // Back to the value a fresh process starts with.
  static void ResetClassValues();

  static void Fields(haul::FieldTable<a_reklamiste>& t);

  void Start() override;
};
