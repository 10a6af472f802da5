#include "shell/z_mainmenu_dizayn.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <haul/core/Engine.h>
#include <haul/render/ScreenPicture.h>

namespace {

constexpr int kColumns = 7;
constexpr int kButtonSlotsWithRule = 20;  // l1 ... l20
constexpr int kStripSlotsWithRule = 21;   // y1 ... y21
constexpr int kFirstStrip = static_cast<int>(level::y1);

// The offsets are divisors of the screen size measured from its middle, as the grid was
// tuned; they are not evenly spaced, and the third row's strips sit below the middle.
constexpr std::array<float, kColumns> kColumnDx = {-1.8f, -2.32f, -3.2f, -5.25f, -14.5f, 20.3f, 5.9f};
constexpr std::array<float, 3> kButtonRowDy = {1.9f, 3.7f, 60.0f};
constexpr std::array<float, 3> kStripRowDy = {2.21f, 5.0f, -16.5f};

haul::Rect Placed(float width, float height, float dx, float dy, float W, float H) {
  return haul::Rect{W * 0.5f + W / dx, H * 0.5f + H / dy, width, height};
}

std::vector<std::pair<std::string, int>> SlotNames() {
  std::vector<std::pair<std::string, int>> names;
  for (int n = 1; n <= 23; ++n) names.emplace_back("l" + std::to_string(n), n - 1);
  names.emplace_back("lsonraki", static_cast<int>(level::lsonraki));
  for (int n = 1; n <= 23; ++n) names.emplace_back("y" + std::to_string(n), kFirstStrip + n - 1);
  return names;
}

}  // namespace

std::optional<haul::Rect> MenuSlotRect(level slot, float W, float H) {
  const int value = static_cast<int>(slot);
  if (value >= 0 && value < kButtonSlotsWithRule) {
    const float side = W / 13.0f;
    return Placed(side, side, kColumnDx[value % kColumns], kButtonRowDy[value / kColumns], W, H);
  }
  if (slot == level::lsonraki) {
    const float side = W * 0.125f;
    return Placed(side, side, 6.0f, -14.0f, W, H);
  }
  const int strip = value - kFirstStrip;
  if (strip >= 0 && strip < kStripSlotsWithRule)
    return Placed(W / 13.0f, W / 35.0f, kColumnDx[strip % kColumns], kStripRowDy[strip / kColumns], W, H);
  return std::nullopt;
}

void z_mainmenu_dizayn::Fields(haul::FieldTable<z_mainmenu_dizayn>& t) {
  t.Enum("tipoBoton", &z_mainmenu_dizayn::tipoBoton, SlotNames());
}

void z_mainmenu_dizayn::Awake() {
  if (!object().GetComponent<haul::ScreenPicture>())
    engine().log().Warning("z_mainmenu_dizayn on \"" + object().Path() + "\": no screen picture to place");
}

void z_mainmenu_dizayn::Update() {
  auto* picture = object().GetComponent<haul::ScreenPicture>();
  if (!picture) return;
  const auto rect = MenuSlotRect(tipoBoton, static_cast<float>(engine().screenWidth()),
                                 static_cast<float>(engine().screenHeight()));
  if (!rect) return;  // the scene placed this one itself
  picture->pixelInset = *rect;
  picture->referenceHeight = 0;  // the grid is in the screen's own pixels
}
