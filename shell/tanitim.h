#pragma once

#include <cstdint>
#include <string>

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The intro: a full-screen poster for another of our truck games over a menu screen, with a
// close button on its top right corner. On a phone a touch anywhere on the poster closes it
// and opens that game's store page; on desktop only the button closes it.
class tanitim : public haul::BehaviourOf<tanitim> {
 public:
  // The promoted game's store id; the build's settings give it.
  static inline std::string productId;
  static void ResetClassValues();

  haul::Picture btnTexture;                       // the close button's face
  haul::ScreenPicture* tanitimTexture = nullptr;  // the poster
  haul::ScreenPicture* dokunTexture = nullptr;    // the touch area over the poster
  haul::SceneObject* elemanlar = nullptr;         // the menu, hidden while the intro is up
  std::int32_t goster = 1;                        // 1 while the intro is shown, 2 once closed

  static void Fields(haul::FieldTable<tanitim>& t);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void Close();
};
