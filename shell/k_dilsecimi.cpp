/*
 * Draws two flag buttons on each GUI pass, laid out afresh for the current screen size, and hands
 * a press to Choose, which stores the language, asks for the home scene and changes the loading
 * text.
 */
#include "shell/k_dilsecimi.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/LanguageFlags.h"
#include "shell/PrefKeys.h"

void k_dilsecimi::Fields(haul::FieldTable<k_dilsecimi>& t) {
  t.Field("btnTexture_tr", &k_dilsecimi::btnTexture_tr)
      .Field("yazi", &k_dilsecimi::yazi)
      .Field("btnTexture_eng", &k_dilsecimi::btnTexture_eng);
}

void k_dilsecimi::OnGUI() {
  haul::Gui& gui = engine().gui();
  const languageflags::Layout flags = languageflags::For(engine().screenWidth(), engine().screenHeight());
  if (gui.Button(flags.english, btnTexture_eng)) Choose(prefkeys::kEnglish);
  if (gui.Button(flags.turkish, btnTexture_tr)) Choose(prefkeys::kTurkish);
}

// The first run's marker stays as it is: this page only changes the language.
void k_dilsecimi::Choose(std::string_view language) {
  engine().prefs().SetString(prefkeys::kDil, language);
  engine().LoadScene("anasayfa");
  // The text is optional; without it the choice still takes effect.
  if (yazi) yazi->text = languageflags::LoadingText(language);
}
