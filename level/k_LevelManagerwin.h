#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/render/ScreenText.h>
#include <haul/scene/FieldTable.h>

// Ends the level as won the moment its object starts, with stars graded from the seconds set
// in the scene, as a level manager's win would: for levels whose end a scene decides itself.
// It also counts level 23, for stars and unlocking.
class k_LevelManagerwin : public haul::BehaviourOf<k_LevelManagerwin> {
 public:
  haul::SceneObject* arabakolu = nullptr;        // a control of the driving screen
  haul::SceneObject* levelmaneegerr2 = nullptr;  // the object of the scene's level manager
  haul::SceneObject* lastik = nullptr;           // the steering wheel
  haul::SceneObject* GUIGameControls = nullptr;
  haul::SceneObject* GUIResults = nullptr;
  haul::SceneObject* GUIButtonNextLevel = nullptr;
  haul::ScreenText* TimerLabel = nullptr;  // not used: nothing counts down here
  std::int32_t time = 30;                  // seconds left, as graded
  std::int32_t timeFor3Stars = 0;
  std::int32_t timeFor2Stars = 0;
  haul::ScreenPicture* starsResult = nullptr;
  haul::ScreenText* resultLabel = nullptr;
  haul::SceneObject* tcamera = nullptr;
  haul::SceneObject* tpause = nullptr;

  static void Fields(haul::FieldTable<k_LevelManagerwin>& t);

  void Start() override;
  void Win();

  static std::string LevelId(std::string_view name);
};
