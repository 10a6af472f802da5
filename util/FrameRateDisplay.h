#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenText.h>

// What the two frame-rate displays (k_fps_goster, fps) share: they differ only in the order of
// their fields. The mean of the per-frame rates is shown rather than frames over seconds, so
// one long frame in an interval pulls the figure down less than it would a true average.
namespace framerate {

// The text the display shows for a mean rate: two decimals.
inline std::string Figure(float framesPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(framesPerSecond));
  return text;
}

// When the display starts: false (with one log line) when its object has no screen text to
// write to, and the display should switch itself off.
template <class Display>
bool Begin(Display& d, const char* className) {
  if (!d.object().template GetComponent<haul::ScreenText>()) {
    d.engine().log().Warning(std::string(className) + " on \"" + d.object().Path() +
                             "\": the frame-rate display needs a screen text on its object; it is off");
    return false;
  }
  d.timeleft = d.updateInterval;
  return true;
}

// One frame. A paused frame has no game time and no rate (0 / 0): it is not counted, so the
// figure shown before the pause stays until frames with time in them have filled an interval.
template <class Display>
void Step(Display& d) {
  const haul::Time& time = d.engine().time();
  if (time.deltaTime <= 0) return;
  d.timeleft -= time.deltaTime;
  d.accum += time.timeScale / time.deltaTime;
  d.frames += 1;
  if (d.timeleft <= 0) {
    if (auto* text = d.object().template GetComponent<haul::ScreenText>())
      text->text = Figure(d.accum / static_cast<float>(d.frames));
    d.accum = 0;
    d.frames = 0;
    d.timeleft = d.updateInterval;
  }
}

}  // namespace framerate
