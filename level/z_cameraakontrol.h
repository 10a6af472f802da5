#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Routine.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The pause button and the pause menu: a touch beginning on the button stops game time and
// shows a full-screen menu to go on, restart the level or go back to the level selection.
// Every third way out of a level through this menu shows the prepared interstitial.
class z_cameraakontrol : public haul::BehaviourOf<z_cameraakontrol> {
 public:
  bool pausemi = false;                             // the menu is shown
  haul::ScreenPicture* guitexture_pause = nullptr;  // the pause button

  static void Fields(haul::FieldTable<z_cameraakontrol>& t);

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  haul::Routine ReklamiGoster();

 private:
  // A way out of the level: counts it, and on every third one shows the advertisement.
  void CountExit(int code);
  void Resume();

  haul::Picture backdrop_;
  haul::Picture buttonFace_;
};
