#include "trailer/k_CameraControlyeni.h"

#include <limits>

#include <haul/core/Engine.h>
#include <haul/render/FollowCamera.h>
#include <haul/render/PicturePress.h>

namespace {
constexpr float kFollowDistance = 12;  // metres behind the target after coming back
constexpr float kFollowHeight = 5.5f;  // metres above it
}  // namespace

void k_CameraControlyeni::Fields(haul::FieldTable<k_CameraControlyeni>& t) {
  t.Field("cameramain", &k_CameraControlyeni::cameramain)
      .Field("camerayukari", &k_CameraControlyeni::camerayukari)
      .Field("guitexture_camera", &k_CameraControlyeni::guitexture_camera)
      .Field("degertik", &k_CameraControlyeni::degertik);
}

void k_CameraControlyeni::Update() {
  // Touches only, on every platform: on desktop the mouse arrives as finger 0.
  constexpr haul::PressRule kTap{haul::TouchPress::Began, haul::DesktopPress::Touches};
  for (int n = haul::PressesOn(guitexture_camera, engine().input(), kTap); n > 0; --n) {
    const std::int32_t v = degertik;
    // Any other count only counts; at the top it stays rather than wrap round to 0 or 1.
    if (v < std::numeric_limits<std::int32_t>::max()) degertik = v + 1;
    if (v == 1) {
      if (cameramain) cameramain->SetActive(true);
      if (camerayukari) camerayukari->SetActive(false);
      if (auto* follow = cameramain ? cameramain->GetComponent<haul::FollowCamera>() : nullptr) {
        follow->distance = kFollowDistance;
        follow->height = kFollowHeight;
      }
      degertik = 0;
    } else if (v == 0) {
      if (cameramain) cameramain->SetActive(false);
      if (camerayukari) camerayukari->SetActive(true);
    }
  }
}
