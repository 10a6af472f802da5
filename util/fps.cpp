/*
 * Leaves the work to the shared framerate templates, which use this class's fields by name, so
 * those names must stay.
 */
#include "util/fps.h"

#include "util/FrameRateDisplay.h"

void fps::Fields(haul::FieldTable<fps>& t) {
  t.Field("updateInterval", &fps::updateInterval)
      .Field("accum", &fps::accum)
      .Field("frames", &fps::frames)
      .Field("timeleft", &fps::timeleft);
}

void fps::Start() {
  if (!framerate::Begin(*this, "fps")) SetEnabled(false);
}

void fps::Update() {
  framerate::Step(*this);
}
