#include "level/k_BotonesResultado.h"

#include <limits>
#include <string>

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>
#include <haul/render/PicturePress.h>
#include <haul/render/ScreenPicture.h>

#include "level/k_LevelManager.h"
#include "shell/PrefKeys.h"
#include "shell/k_GameManager.h"

namespace {

// The shares below mix integer halves and quarters (exact on any screen, so the result
// buttons sit on whole pixels) with float fractions; both are kept exactly as the layout was
// tuned.
struct Layout {
  float width, height, x, y;
};

Layout LayoutFor(Boton kind, int W, int H) {
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  const auto i = [](int v) { return static_cast<float>(v); };
  switch (kind) {
    case Boton::menu:
      return {w / 6.5f, w / 6.5f, i(W / 2 - W / 4), i(H / 2 - H / 4)};
    case Boton::repetir:
      return {w / 6.5f, w / 6.5f, i(W / 2 - W / 15), i(H / 2 - H / 4)};
    case Boton::siguiente:
      return {w / 6.5f, w / 6.5f, i(W / 9 + W / 2), i(H / 2 - H / 4)};
    case Boton::kutu:
      return {w / 1.7f, h / 1.5f, i(W / 2) + w / -3.5f, h / 5.0f};
    case Boton::yildiz:
      return {w / 3.5f, w / 11.0f, i(W / 2) + w / -7.5f, i(H / 2) + h / 25.0f};
    case Boton::gaz:
      return {w / 7.5f, w / 5.0f, w + w / -6.7f, h - h};
    case Boton::fren:
      return {w / 8.5f, w / 7.0f, w + w / -3.2f, h - h};
    case Boton::vites:
      return {w / 6.7f, w / 7.0f, w + w / -6.7f, h + h / -1.7f};
    case Boton::timer:
      return {w / 10.0f, w / 12.0f, i(-W) / 34.0f, i(-H) / 14.0f};
    case Boton::pause:
      return {w / 12.5f, w / 12.5f, 2.0f, h + w / -12.0f};
    case Boton::cameraa: {
      const float side = w / 12.0f;  // its x keeps clear of the right edge by its own width
      return {side, side, w - side - 2.0f, h + w / -11.0f};
    }
  }
  return {0, 0, 0, 0};
}

bool IsResultButton(Boton kind) {
  return kind == Boton::menu || kind == Boton::repetir || kind == Boton::siguiente;
}

}  // namespace

void k_BotonesResultado::Fields(haul::FieldTable<k_BotonesResultado>& t) {
  t.Enum("tipoBoton", &k_BotonesResultado::tipoBoton,
         {{"menu", 0},
          {"repetir", 1},
          {"siguiente", 2},
          {"kutu", 3},
          {"yildiz", 4},
          {"gaz", 5},
          {"fren", 6},
          {"vites", 7},
          {"timer", 8},
          {"pause", 9},
          {"cameraa", 10}})
      .Field("reklamgosterr", &k_BotonesResultado::reklamgosterr);
}

void k_BotonesResultado::Start() {
  auto* picture = object().GetComponent<haul::ScreenPicture>();
  if (!picture) return;
  const Layout l = LayoutFor(tipoBoton, engine().screenWidth(), engine().screenHeight());
  picture->pixelInset = haul::Rect{l.x, l.y, l.width, l.height};
  picture->referenceHeight = 0;  // these are the screen's own pixels
}

void k_BotonesResultado::Update() {
  if (!IsResultButton(tipoBoton)) return;
  const auto* picture = object().GetComponent<haul::ScreenPicture>();
  const haul::InputSnapshot& input = engine().input();
  // The editor on a desktop works the buttons with the mouse, and those presses are no
  // attempts at the level; everywhere else every touch beginning on the button counts (on
  // desktop the mouse arrives as finger 0).
  const bool editor = input.platform == haul::Platform::Editor;
  const haul::PressRule rule{haul::TouchPress::Began,
                             editor ? haul::DesktopPress::ButtonDown : haul::DesktopPress::Touches};
  for (int n = haul::PressesOn(picture, input, rule); n > 0; --n) Act(!editor);
}

void k_BotonesResultado::Act(bool count) {
  if (reklamgosterr) reklamgosterr->SetActive(true);
  haul::PreferenceStore& prefs = engine().prefs();
  switch (tipoBoton) {
    case Boton::menu:
      if (count) prefs.SetInt(prefkeys::kCarpma, 1);
      engine().LoadScene("main_menu");
      return;
    case Boton::repetir: {
      k_LevelManager::gameEnded = false;
      if (count) {
        // A counter at its limit stays there instead of wrapping to the most negative value.
        const std::int32_t attempts = prefs.GetInt(prefkeys::kCarpma, 0);
        prefs.SetInt(prefkeys::kCarpma,
                     attempts == std::numeric_limits<std::int32_t>::max() ? attempts : attempts + 1);
      }
      engine().LoadScene(engine().sceneName());
      return;
    }
    case Boton::siguiente:
      k_LevelManager::gameEnded = false;
      k_GameManager::levelToLoad = "level_" + std::to_string(k_LevelManager::nextLevel);
      if (count) prefs.SetInt(prefkeys::kCarpma, 1);
      engine().LoadScene("loading");
      return;
    default:
      return;
  }
}
