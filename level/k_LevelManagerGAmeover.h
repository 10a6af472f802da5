#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenText.h>
#include <haul/scene/FieldTable.h>

// Ends the level as lost the moment its object starts, with one fixed message and nothing
// stored: for levels whose end a scene decides itself.
class k_LevelManagerGAmeover : public haul::BehaviourOf<k_LevelManagerGAmeover> {
 public:
  haul::SceneObject* levelmaneegerr = nullptr;  // the object of the scene's level manager
  haul::SceneObject* lastik = nullptr;
  haul::SceneObject* GUIGameControls = nullptr;
  haul::SceneObject* GUIResults = nullptr;
  haul::SceneObject* GUIButtonNextLevel = nullptr;
  haul::SceneObject* arabakolu = nullptr;
  haul::ScreenText* resultLabel = nullptr;
  haul::SceneObject* tcamera = nullptr;
  haul::SceneObject* tpause = nullptr;

  static void Fields(haul::FieldTable<k_LevelManagerGAmeover>& t);

  void Start() override;
};
