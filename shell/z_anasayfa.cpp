/*
 * Start stores English as the language and sets the labels; OnGUI sets the shared skin and then
 * draws either the buttons or the dialog, chosen by kararver. The exit button only sets that flag,
 * so the dialog appears from the next GUI pass on, and both of its answers quit the game.
 */
#include "shell/z_anasayfa.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/PrefKeys.h"

void z_anasayfa::ResetClassValues() {
  const ShellLinks defaults;
  privacyPolicyPage = defaults.privacyPolicyPage;
  moreGamesPage = defaults.moreGamesPage;
  otherGameId = defaults.otherGameId;
}

void z_anasayfa::Fields(haul::FieldTable<z_anasayfa>& t) {
  t.Field("hangidil", &z_anasayfa::hangidil)
      .Field("oyna", &z_anasayfa::oyna)
      .Field("more", &z_anasayfa::more)
      .Field("cikis", &z_anasayfa::cikis)
      .Field("kararver", &z_anasayfa::kararver);
}

void z_anasayfa::Start() {
  haul::PreferenceStore& prefs = engine().prefs();
  prefs.SetString(prefkeys::kDil, prefkeys::kEnglish);
  hangidil = prefs.GetString(prefkeys::kDil, prefkeys::kEnglish);
  oyna = "PLAY";
  more = "MORE";
  cikis = "EXIT";
}

void z_anasayfa::OnGUI() {
  haul::Gui& gui = engine().gui();
  const int W = engine().screenWidth(), H = engine().screenHeight();
  // 25-pixel text on an 800-pixel width, cut to whole pixels.
  const int fontSize = static_cast<int>(static_cast<float>(W) / 800.0f * 25.0f);
  gui.skin.button.fontSize = fontSize;
  gui.skin.box.fontSize = fontSize;
  gui.backgroundColor = haul::Color{0, 0, 0, 1};
  // With the dialog up the buttons are not drawn at all, so none of them can be pressed behind it.
  if (kararver) {
    DrawDialog(W, H);
    return;
  }
  DrawButtons(W, H);
}

void z_anasayfa::DrawDialog(int W, int H) {
  haul::Gui& gui = engine().gui();
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  const auto i = [](int v) { return static_cast<float>(v); };
  const haul::Rect box{w * 0.5f - w / 6.0f, i(H / 2) - h * 0.25f, w / 2.5f, h / 1.8f};
  // Four times over: one see-through panel is too faint to read the question on.
  for (int n = 0; n < 3; ++n) gui.Box(box, "");
  gui.Box(box, "\nDo you want to try our\n other game ?");
  // The tint is shared GUI state, so it turns white only after the panels are drawn and applies to
  // the two answers.
  gui.backgroundColor = haul::Color{1, 1, 1, 1};
  // The integer divisions cut each share: on 800 by 480 this button starts at 400 - 88 = 312
  // across and 240 - 10 = 230 down.
  if (gui.Button(haul::Rect{i(W / 2 - W / 9), i(H / 2 - H / 45), w / 3.55f, h / 7.9f}, "Yes")) {
    kararver = false;
    engine().OpenURL("market://details?id=" + otherGameId);
    engine().Quit();
  }
  // On the same screen this one starts at 68 + 240 = 308 down, below the first, which ends near
  // 291.
  if (gui.Button(haul::Rect{i(W / 2 - W / 9), i(H / 7 + H / 2), w / 3.55f, h / 7.9f}, "No")) engine().Quit();
}

void z_anasayfa::DrawButtons(int W, int H) {
  haul::Gui& gui = engine().gui();
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  // A column on the right half; the buttons' size follows the height, not the width.
  const float left = w / 1.6f, width = h / 1.9f, height = h * 0.125f;
  if (gui.Button(haul::Rect{left, h / 5.0f, width, height}, oyna)) {
    // The label is a member, so later passes keep showing the notice until the scene changes.
    oyna = "LOADING..";
    engine().LoadScene("main_menu");
  }
  if (gui.Button(haul::Rect{left, h / 2.6f, width, height}, "Privacy")) engine().OpenURL(privacyPolicyPage);
  // Placed from the right edge: at 800 by 480 it is 120 wide and starts at 675, leaving 5 pixels.
  if (gui.Button(haul::Rect{w - h * 0.25f - 5.0f, 5.0f, h * 0.25f, h / 15.0f}, cikis)) kararver = true;
  if (gui.Button(haul::Rect{left, h / 1.77f, width, height}, more)) engine().OpenURL(moreGamesPage);
}
