#include "shell/tanitim.h"

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>
#include <haul/render/PicturePress.h>

#include "shell/PrefKeys.h"

namespace {

constexpr std::int32_t kShown = 1;
constexpr std::int32_t kClosed = 2;

}  // namespace

void tanitim::ResetClassValues() {
  productId.clear();
}

void tanitim::Fields(haul::FieldTable<tanitim>& t) {
  t.Field("btnTexture", &tanitim::btnTexture)
      .Field("tanitimTexture", &tanitim::tanitimTexture)
      .Field("dokunTexture", &tanitim::dokunTexture)
      .Field("elemanlar", &tanitim::elemanlar)
      .Field("goster", &tanitim::goster);
}

void tanitim::Start() {
  goster = kShown;
  if (elemanlar) elemanlar->SetActive(false);
  const auto w = static_cast<float>(engine().screenWidth()), h = static_cast<float>(engine().screenHeight());
  // One side at a time, each worked out from what the rectangle holds by then, in the
  // screen's own pixels from the bottom left.
  if (tanitimTexture) {
    haul::Rect& r = tanitimTexture->pixelInset;
    tanitimTexture->referenceHeight = 0;
    r.width = w - w / 9.0f;
    r.height = h / 1.2f;
    r.x = (w - r.width) * 0.5f;
    r.y = (h - r.height) * 0.5f - 10.0f;
  }
  if (dokunTexture) {
    haul::Rect& r = dokunTexture->pixelInset;
    dokunTexture->referenceHeight = 0;
    r.width = w - w / 11.5f;
    r.height = h;
    r.x = 0.5f;
    r.y = 0.5f;
  }
}

void tanitim::Update() {
  // The switch stays on unless a build ships a store that turns it off; nothing writes it.
  if (engine().prefs().GetInt(prefkeys::kRtrtr42, 1) != 1 || goster != kShown) return;
  const haul::InputSnapshot& input = engine().input();
  if (!input.IsPhone()) return;
  // The frame comes before the GUI pass, so a touch beginning where the close button reaches
  // over the touch area opens the store. The area is hidden at the first touch, so one frame
  // opens the page once.
  constexpr haul::PressRule kTap{haul::TouchPress::Began, haul::DesktopPress::Touches};
  if (haul::PressesOn(dokunTexture, input, kTap) == 0) return;
  Close();
  engine().OpenURL("market://details?id=" + productId);
}

void tanitim::OnGUI() {
  if (goster != kShown) return;
  haul::Gui& gui = engine().gui();
  gui.backgroundColor = haul::Color{gui.backgroundColor.r, gui.backgroundColor.g, gui.backgroundColor.b, 0};
  const auto w = static_cast<float>(engine().screenWidth()), h = static_cast<float>(engine().screenHeight());
  const haul::Rect poster = tanitimTexture ? tanitimTexture->pixelInset : haul::Rect{};
  // With the poster anchored at the bottom left corner of the screen, this is its top right
  // corner in the GUI's own coordinates.
  const float side = w / 12.0f;
  const haul::Rect button{(w + poster.width) * 0.5f - w / 25.0f, (h - poster.height) * 0.5f - 10.0f, side,
                          side};
  if (gui.Button(button, btnTexture)) Close();
}

void tanitim::Close() {
  if (tanitimTexture) tanitimTexture->SetEnabled(false);
  if (dokunTexture) dokunTexture->SetEnabled(false);
  if (elemanlar) elemanlar->SetActive(true);
  goster = kClosed;
}
