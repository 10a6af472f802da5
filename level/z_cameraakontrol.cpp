#include "level/z_cameraakontrol.h"

#include <cstdint>
#include <limits>

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>
#include <haul/render/PicturePress.h>

#include "ads/ShowWhenLoaded.h"
#include "shell/PrefKeys.h"

namespace {

constexpr int kRestartExit = 2;
constexpr int kMenuExit = 1;

}  // namespace

void z_cameraakontrol::Fields(haul::FieldTable<z_cameraakontrol>& t) {
  t.Field("pausemi", &z_cameraakontrol::pausemi)
      .Field("guitexture_pause", &z_cameraakontrol::guitexture_pause);
}

void z_cameraakontrol::Awake() {
  backdrop_ = engine().resources().LoadPicture("PauseBackdrop");
  buttonFace_ = engine().resources().LoadPicture("PauseMenuButton");
}

void z_cameraakontrol::Update() {
  // Touches on every platform: on desktop the mouse arrives as finger 0. Frames go on while
  // game time stands still, so the button is watched during the pause too.
  constexpr haul::PressRule kTap{haul::TouchPress::Began, haul::DesktopPress::Touches};
  if (haul::PressesOn(guitexture_pause, engine().input(), kTap) > 0) {
    pausemi = true;
    engine().SetTimeScale(0);
  }
}

void z_cameraakontrol::OnGUI() {
  haul::Gui& gui = engine().gui();
  const int W = engine().screenWidth(), H = engine().screenHeight();
  if (pausemi) {
    gui.skin.button.fontSize = static_cast<int>(static_cast<float>(W) / 800.0f * 25.0f);
    // The menu's panels are transparent; pictures under them shade the stopped game and
    // give each button a face, so the choices read over any scene.
    const haul::Rect screen{0, 0, static_cast<float>(W), static_cast<float>(H)};
    gui.DrawPicture(screen, backdrop_);
    gui.Box(screen, "");
    // Whole pixels: quarters, halves and sixths of the screen cut down, as the menu was laid out.
    const int left = W / 4, width = W / 2, height = H / 6;
    const auto button = [&](int y) {
      const haul::Rect r{static_cast<float>(left), static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(height)};
      gui.DrawPicture(r, buttonFace_);
      return r;
    };
    if (gui.Button(button(H / 6), "Resume Game")) Resume();
    if (gui.Button(button(5 * (H / 12)), "Restart Game")) {
      CountExit(kRestartExit);
      engine().LoadScene(engine().sceneName());
      Resume();
    }
    if (gui.Button(button(8 * (H / 12)), "Main Menu")) {
      CountExit(kMenuExit);
      engine().LoadScene("main_menu");
      Resume();
    }
  }
  gui.backgroundColor = haul::Color{gui.backgroundColor.r, gui.backgroundColor.g, gui.backgroundColor.b, 0};
}

void z_cameraakontrol::Resume() {
  engine().SetTimeScale(1);
  pausemi = false;
}

void z_cameraakontrol::CountExit(int code) {
  haul::PreferenceStore& prefs = engine().prefs();
  if (prefs.GetInt(prefkeys::kCarpmaZxt, 0) % 3 == 0) StartCoroutine(ReklamiGoster());
  // A counter at its limit stays there instead of wrapping to the most negative value.
  const std::int32_t exits = prefs.GetInt(prefkeys::kCarpmaZxt, 0);
  prefs.SetInt(prefkeys::kCarpmaZxt, exits == std::numeric_limits<std::int32_t>::max() ? exits : exits + 1);
  prefs.SetInt(prefkeys::kCarXx, code);
}

haul::Routine z_cameraakontrol::ReklamiGoster() {
  return ShowSharedInterstitialWhenLoaded();
}
