#pragma once

#include <cstdint>
#include <string>

#include <haul/core/Behaviour.h>
#include <haul/core/Routine.h>
#include <haul/scene/FieldTable.h>

// Opens another scene a while after its own scene starts: splash and waiting screens.
class k_SceneLoad : public haul::BehaviourOf<k_SceneLoad> {
 public:
  std::string sceneName;  // the scene to open
  std::int32_t time = 0;  // seconds of game time to wait first

  static void Fields(haul::FieldTable<k_SceneLoad>& t);

  void Start() override;

 private:
  haul::Routine LoadLater();
};
