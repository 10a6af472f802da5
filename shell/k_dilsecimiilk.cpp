/*
 * Decides on each GUI pass, from the stored kDilDurum marker, whether to offer the flags or to
 * pass on. Choose writes that marker together with the language, so a pass that follows a choice
 * takes the passing-on branch.
 */
#include "shell/k_dilsecimiilk.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/LanguageFlags.h"
#include "shell/PrefKeys.h"

namespace {

void Show(haul::ScreenText* text, bool shown) {
  if (text) text->SetEnabled(shown);
}

}  // namespace

void k_dilsecimiilk::Fields(haul::FieldTable<k_dilsecimiilk>& t) {
  t.Field("yazi", &k_dilsecimiilk::yazi)
      .Field("yazieng", &k_dilsecimiilk::yazieng)
      .Field("yazitr", &k_dilsecimiilk::yazitr)
      .Field("btnTexture_eng", &k_dilsecimiilk::btnTexture_eng)
      .Field("btnTexture_tr", &k_dilsecimiilk::btnTexture_tr);
}

void k_dilsecimiilk::OnGUI() {
  haul::PreferenceStore& prefs = engine().prefs();
  if (prefs.GetString(prefkeys::kDilDurum, "") == "1") {
    // Chosen on an earlier run: no flags again. An unset language is not English.
    const bool english = prefkeys::IsEnglish(prefs.GetString(prefkeys::kDil, ""));
    Show(yazi, false);
    Show(yazieng, english);
    Show(yazitr, !english);
    engine().LoadScene("girissayfasieng");
    // Without this return the flags would still be drawn, and could be pressed, while the next
    // scene is on its way.
    return;
  }
  Show(yazi, true);
  Show(yazieng, false);
  Show(yazitr, false);
  haul::Gui& gui = engine().gui();
  const languageflags::Layout flags = languageflags::For(engine().screenWidth(), engine().screenHeight());
  if (gui.Button(flags.english, btnTexture_eng)) Choose(prefkeys::kEnglish);
  if (gui.Button(flags.turkish, btnTexture_tr)) Choose(prefkeys::kTurkish);
}

void k_dilsecimiilk::Choose(std::string_view language) {
  haul::PreferenceStore& prefs = engine().prefs();
  prefs.SetString(prefkeys::kDil, language);
  // This marker, not the language, is what keeps the flags from coming back: a stored language
  // alone still shows them.
  prefs.SetString(prefkeys::kDilDurum, "1");
  engine().LoadScene("girissayfasieng");
  if (yazi) yazi->text = languageflags::LoadingText(language);
}
