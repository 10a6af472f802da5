/*
 * Update counts the presses on the object's own picture and runs Act once for each, and Act
 * branches on the kind set in the scene. OnGUI works apart from that: while karar is set it draws
 * the exit dialog with the artwork that Awake loaded.
 */
#include "shell/k_girissayfasi.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>
#include <haul/render/PicturePress.h>

#include "shell/PrefKeys.h"

void k_girissayfasi::ResetClassValues() {
  // A fresh ShellLinks gives the same default the static began with, undoing a value set since.
  storeDeveloperPage = ShellLinks{}.storeDeveloperPage;
}

void k_girissayfasi::Fields(haul::FieldTable<k_girissayfasi>& t) {
  t.Field("kamyon", &k_girissayfasi::kamyon)
      .Field("menu", &k_girissayfasi::menu)
      .Field("yuklen", &k_girissayfasi::yuklen)
      .Enum("tipoBotonn", &k_girissayfasi::tipoBotonn, {{"oyna", 0}, {"ayar", 1}, {"market", 2}, {"arka", 3}})
      .Field("karar", &k_girissayfasi::karar);
}

void k_girissayfasi::Awake() {
  dialogArt_ = exitdialog::Artwork::Load(engine().resources());
}

void k_girissayfasi::Update() {
  // Phones: every touch beginning on the picture; elsewhere the left button going down on it.
  constexpr haul::PressRule kPress{haul::TouchPress::Began, haul::DesktopPress::ButtonDown};
  const auto* picture = object().GetComponent<haul::ScreenPicture>();
  for (int n = haul::PressesOn(picture, engine().input(), kPress); n > 0; --n) Act();
}

void k_girissayfasi::Act() {
  switch (tipoBotonn) {
    case Botonn::oyna:
      calis();
      engine().LoadScene("main_menu");
      return;
    case Botonn::ayar: {
      calis();
      const bool english = prefkeys::IsEnglish(engine().prefs().GetString(prefkeys::kDil, ""));
      // The language page comes as two scenes; an unset language is not English and opens
      // dilsectr.
      engine().LoadScene(english ? "dilseceng" : "dilsectr");
      return;
    }
    case Botonn::market:
      // No calis here: no scene follows, so the truck and the menu must stay up.
      engine().OpenURL(storeDeveloperPage);
      return;
    case Botonn::arka:
      engine().LoadScene("yaziyaz");
      return;
  }
}

void k_girissayfasi::calis() {
  // Each of the three may be left unset in the scene and is then skipped.
  if (kamyon) kamyon->SetActive(false);
  if (menu) menu->SetActive(false);
  if (yuklen) yuklen->SetEnabled(true);
}

void k_girissayfasi::OnGUI() {
  if (!karar) return;
  const int W = engine().screenWidth(), H = engine().screenHeight();
  const std::string language = engine().prefs().GetString(prefkeys::kDil, "");
  // W / 2 is an integer division, so an odd width loses half a pixel: 801 gives 400. At 800 wide
  // the box starts at about 400 - 115.9 = 284.1.
  const float boxX = static_cast<float>(W / 2) - static_cast<float>(W) / 6.9f;
  switch (exitdialog::Draw(engine().gui(), W, H, boxX, exitdialog::For(language, true), dialogArt_)) {
    case exitdialog::Answer::Yes:
      engine().Quit();
      return;
    case exitdialog::Answer::No:
      karar = false;
      return;
    case exitdialog::Answer::None:
      return;
  }
}
