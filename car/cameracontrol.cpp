/*
 * Steps through a list of cameras by switch button or key, keeping ix as the one in use. Update
 * picks the input for the platform, and both ways end in Switch, which turns the old camera and
 * its listener off and the next one on, then shows or hides the hands. Only the index to wrap to
 * differs between the two.
 */
#include "car/cameracontrol.h"

#include <haul/audio/AudioListener.h>
#include <haul/core/Engine.h>
#include <haul/render/PicturePress.h>

namespace {
constexpr float kReleasedAlpha = 0.42f;
constexpr float kPressedAlpha = 0.35f;
constexpr std::int32_t kCabinCamera = 1;
}  // namespace

void cameracontrol::Fields(haul::FieldTable<cameracontrol>& t) {
  t.Field("cam", &cameracontrol::cam)
      .Required()
      .Field("ix", &cameracontrol::ix)
      .Field("hands", &cameracontrol::hands)
      .Field("forward", &cameracontrol::forward)
      .Field("guitexture_pause", &cameracontrol::guitexture_pause)
      .Rule("ix", [](const cameracontrol& c) -> std::string {
        // Indexes count from 0, so with three cameras 3 is refused; with an empty list every index
        // is.
        if (c.ix >= 0 && static_cast<std::size_t>(c.ix) < c.cam.size()) return {};
        return "camera " + std::to_string(c.ix) + " is not among the " + std::to_string(c.cam.size()) +
               " of cam (counted from 0)";
      });
}

void cameracontrol::Update() {
  forward = 0;
  // Set back every frame, so the pressed look lasts only for the frame in which a touch begins.
  if (guitexture_pause) guitexture_pause->color.a = kReleasedAlpha;
  const haul::InputSnapshot& input = engine().input();
  if (input.IsPhone()) {
    constexpr haul::PressRule kBegan{haul::TouchPress::Began, haul::DesktopPress::Touches};
    // Each touch that begins in this frame switches once, so two together move on by two cameras.
    for (int n = haul::PressesOn(guitexture_pause, input, kBegan); n > 0; --n) {
      guitexture_pause->color.a = kPressedAlpha;
      Switch(0);
    }
  } else {
    CameraSwitch();
  }
}

void cameracontrol::CameraSwitch() {
  if (engine().input().KeyDown(haul::Key::C)) Switch(1);
}

void cameracontrol::Enable(std::int32_t index, bool enabled) {
  // Empty entries and indexes out of range are passed over, so Switch may call this with whatever
  // ix holds.
  if (index < 0 || static_cast<std::size_t>(index) >= cam.size() || !cam[static_cast<std::size_t>(index)])
    return;
  haul::Camera* c = cam[static_cast<std::size_t>(index)];
  c->SetEnabled(enabled);
  if (auto* listener = c->object().GetComponent<haul::AudioListener>()) listener->SetEnabled(enabled);
}

void cameracontrol::Switch(std::int32_t wrapTo) {
  const auto count = static_cast<std::int32_t>(cam.size());
  if (count == 0) return;
  // Off before on: with a single camera both calls hit the same one, and it must end enabled.
  Enable(ix, false);
  ix += 1;
  // With three cameras, going on from index 2 leads to 0 by touch and to 1 by key. A list with
  // only one camera has no index 1, so it falls back to 0.
  if (ix >= count) ix = wrapTo < count ? wrapTo : 0;
  Enable(ix, true);
  if (hands) hands->SetActive(ix == kCabinCamera);
}
