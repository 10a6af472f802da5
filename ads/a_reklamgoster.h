#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/Routine.h>
#include <haul/scene/FieldTable.h>

// On the object the result buttons activate as they leave a level. Once, when it is created,
// it reads the attempt count ("carpma", 0 when unset) and at 1, 3 or 5 starts ReklamiGoster,
// which shows the shared interstitial as soon as it is loaded.
//
// The buttons activate it first and count the attempt after, in the same step, then ask for
// the next scene: so the count is read once that step is over, in the same frame's timed
// pass, where the updated count is in the store and the scene has not yet been replaced.
class a_reklamgoster : public haul::BehaviourOf<a_reklamgoster> {
 public:
  std::int32_t k_carpmasayisi = 0;  // the attempt count read at creation

  static void Fields(haul::FieldTable<a_reklamgoster>& t);

  void Awake() override;
  haul::Routine ReklamiGoster();

 private:
  void ShowDecision();
};
