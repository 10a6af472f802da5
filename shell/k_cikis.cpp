#include "shell/k_cikis.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/PrefKeys.h"

void k_cikis::ResetClassValues() {
  const ShellLinks defaults;
  socialPageAppLink = defaults.socialPageAppLink;
  socialPage = defaults.socialPage;
}

void k_cikis::Fields(haul::FieldTable<k_cikis>& t) {
  t.Field("karar", &k_cikis::karar).Field("face", &k_cikis::face);
}

void k_cikis::Awake() {
  dialogArt_ = exitdialog::Artwork::Load(engine().resources());
}

void k_cikis::Start() {
  engine().prefs().SetString(prefkeys::kDil, prefkeys::kEnglish);
}

void k_cikis::Update() {
  // Only Android phones have a back key; it arrives as Escape. Held, it keeps the dialog up.
  const haul::InputSnapshot& input = engine().input();
  if (input.platform == haul::Platform::Android && input.KeyHeld(haul::Key::Escape)) karar = true;
}

void k_cikis::OnGUI() {
  haul::Gui& gui = engine().gui();
  const int W = engine().screenWidth(), H = engine().screenHeight();
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  if (karar) {
    // Sized for the screen as the menus were laid out: 25-pixel text on an 800-pixel width.
    const int fontSize = static_cast<int>(w / 800.0f * 25.0f);
    gui.skin.button.fontSize = fontSize;
    gui.skin.label.fontSize = fontSize;
    // Unset reads as English here.
    const std::string language = engine().prefs().GetString(prefkeys::kDil, prefkeys::kEnglish);
    const float boxX = w * 0.5f - w / 7.2f;
    switch (exitdialog::Draw(gui, W, H, boxX, exitdialog::For(language, false), dialogArt_)) {
      case exitdialog::Answer::Yes:
        engine().Quit();
        break;
      case exitdialog::Answer::No:
        karar = false;
        break;
      case exitdialog::Answer::None:
        break;
    }
  }
  gui.backgroundColor = haul::Color{0, 0, 0, 0};
  gui.skin.button.bold = true;
  if (gui.Button(haul::Rect{0.5f, h / 1.55f, w / 4.5f, w / 4.5f}, face)) OpenSocialPage();
}

// The app's own link is refused wherever that app cannot be reached (on a desktop always);
// the web page then opens in its place.
void k_cikis::OpenSocialPage() {
  if (!engine().OpenURL(socialPageAppLink)) engine().OpenURL(socialPage);
}
