#pragma once

#include <cstdint>
#include <string>

#include <haul/core/Behaviour.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// One button of the level selection. When its page opens it reads from the store whether
// its level is open and how many stars the last win earned, and shows either the level's
// face and its stars or the padlock; a press on an open button goes to the level through the
// loading screen. Its stars strip is the second screen picture on the button's object and
// below it (the button's own picture is the first).
class k_LoadLevelButton : public haul::BehaviourOf<k_LoadLevelButton> {
 public:
  std::int32_t levelToLoad = 0;               // the level this button opens
  std::string levelToLoad_name;               // store key of the level's unlock flag ("level7")
  std::string levelToLoad_star;               // store key of the level's stars ("level7star")
  haul::ScreenPicture* levelStars = nullptr;  // found when the page opens
  bool nivelDesbloqueado = false;             // the level may be played
  std::string levelReached = "unlocked";      // the unlock flag as read
  std::string star = "0";                     // the stars as read

  static void Fields(haul::FieldTable<k_LoadLevelButton>& t);

  void Start() override;
  void Update() override;

  // Opens level `level` (its number in decimal) by way of the loading screen.
  void CargarNivel(const std::string& level);
};
