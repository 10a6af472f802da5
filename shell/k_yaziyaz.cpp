#include "shell/k_yaziyaz.h"

#include <algorithm>

#include <haul/core/Engine.h>
#include <haul/gui/Gui.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/PrefKeys.h"

namespace {

constexpr int kLargestFont = 40;  // pixels

// The length under the field, with the warning once the slogan is too long to save. The
// texts are Turkish in both languages, as the editor always was.
std::string LengthLabel(std::size_t characters) {
  return std::to_string(characters) +
         (characters <= k_yaziyaz::kLongest ? "/13" : "/13  En fazla 13 Karekter !");
}

}  // namespace

void k_yaziyaz::Fields(haul::FieldTable<k_yaziyaz>& t) {
  t.Field("login", &k_yaziyaz::login).Field("pano", &k_yaziyaz::pano);
}

void k_yaziyaz::Start() {
  // An empty slogan was saved on purpose, but the field offers the default again rather than
  // nothing, and the preview keeps what the scene painted.
  const std::string yazi = engine().prefs().GetString(prefkeys::kYazi, "");
  if (yazi.empty()) return;
  if (pano) pano->text = yazi;
  login = yazi;
}

void k_yaziyaz::OnGUI() {
  haul::Gui& gui = engine().gui();
  const int W = engine().screenWidth(), H = engine().screenHeight();
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  const auto i = [](int v) { return static_cast<float>(v); };

  // The menus' text size for the screen's width, but no larger than the 40-pixel-high button
  // holds: past 1280 pixels the field and the button would cut their own text in half.
  const int fontSize = std::min(static_cast<int>(w / 800.0f * 25.0f), kLargestFont);
  gui.skin.button.fontSize = fontSize;
  gui.skin.textField.fontSize = fontSize;
  // The count is smaller, so that even the warning keeps to one line between the field and
  // the button.
  gui.skin.label.fontSize = fontSize * 13 / 25;

  // Integer halves and thirds mixed with float shares, exactly as the screen was laid out.
  gui.Box(haul::Rect{i(W / 2) - w / 2.5f, i(H / 2) - h / 5.0f, w / 3.0f, h / 3.0f}, "");
  const float left = i(W / 2) - w / 2.7f, width = w / 3.5f;
  gui.SetNextControlName("user");
  login = gui.TextField(haul::Rect{left, i(H / 3), width, 60}, login);
  const std::size_t characters = haul::CharacterCount(login);
  gui.Label(haul::Rect{left, h / 2.4f, width, 40}, LengthLabel(characters));
  // Too long: nothing is stored and nothing changes; the field keeps the text to shorten.
  if (gui.Button(haul::Rect{left, h / 2.1f, width, 40}, "KAYDET") && characters <= kLongest) Save();
}

void k_yaziyaz::Save() {
  if (pano) pano->text = login;
  engine().prefs().SetString(prefkeys::kYazi, login);
  engine().LoadScene("girissayfasieng");
}
