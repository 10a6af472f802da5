#pragma once

#include <cstdint>
#include <string>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Looks after the menu scenes: the GUI font size for the screen, the Android back key, and
// the values the menus hand to the level scenes.
class k_GameManager : public haul::BehaviourOf<k_GameManager> {
 public:
  // The last level; a win there unlocks nothing. 0 until a menu scene has started.
  static inline std::int32_t totalLevels = 0;
  // The scene the loading screen opens next.
  static inline std::string levelToLoad;
  // Back to the values a fresh process starts with.
  static void ResetClassValues();

  bool karar = false;  // the back key was pressed: return to the main page

  static void Fields(haul::FieldTable<k_GameManager>& t);

  void Start() override;
  void Update() override;
  void OnGUI() override;
};
