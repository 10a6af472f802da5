/*
 * Start fills timeleft through the shared framerate code before Update counts it down, or switches
 * the display off when there is no text.
 */
#include "util/k_fps_goster.h"

#include "util/FrameRateDisplay.h"

void k_fps_goster::Fields(haul::FieldTable<k_fps_goster>& t) {
  t.Field("accum", &k_fps_goster::accum)
      .Field("frames", &k_fps_goster::frames)
      .Field("timeleft", &k_fps_goster::timeleft)
      .Field("updateInterval", &k_fps_goster::updateInterval);
}

void k_fps_goster::Start() {
  if (!framerate::Begin(*this, "k_fps_goster")) SetEnabled(false);
}

void k_fps_goster::Update() {
  framerate::Step(*this);
}
