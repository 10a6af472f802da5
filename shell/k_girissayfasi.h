#pragma once

#include <cstdint>
#include <string>

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

#include "shell/ExitDialog.h"
#include "shell/ShellLinks.h"

// Which button of the entry page a picture is.
enum class Botonn : std::int32_t {
  oyna = 0,    // play: the level selection
  ayar = 1,    // settings: the language page
  market = 2,  // the maker's other products in the app store
  arka = 3,    // the slogan on the truck's back panel
};

// A picture button of the entry page. A touch beginning on it (on desktop a left click) does
// what its kind says; play and settings first put the loading picture up in place of the
// truck and the menu. While `karar` is set the button also asks whether to leave the game.
class k_girissayfasi : public haul::BehaviourOf<k_girissayfasi> {
 public:
  haul::SceneObject* kamyon = nullptr;    // the truck on show; hidden on play and settings
  haul::SceneObject* menu = nullptr;      // the page's menu; hidden on play and settings
  haul::ScreenPicture* yuklen = nullptr;  // the loading picture; shown on play and settings
  Botonn tipoBotonn = Botonn::oyna;
  bool karar = false;  // the exit dialog is up; only its NO clears it

  // The maker's developer page in the app store, from the build's settings.
  static inline std::string storeDeveloperPage = ShellLinks{}.storeDeveloperPage;
  static void ResetClassValues();

  static void Fields(haul::FieldTable<k_girissayfasi>& t);

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  // Trades the page for the loading picture while the next scene is on its way.
  void calis();

 private:
  void Act();

  exitdialog::Artwork dialogArt_;
};
