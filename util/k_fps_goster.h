#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The frame rate on its object's screen text: every updateInterval seconds of game time, the
// mean of the frames' rates over that interval, with two decimals ("60.00"). The same display
// as fps.
class k_fps_goster : public haul::BehaviourOf<k_fps_goster> {
 public:
  float accum = 0;              // sum of the frames' rates this interval
  std::int32_t frames = 0;      // frames counted this interval
  float timeleft = 0;           // seconds to the next figure
  float updateInterval = 0.5f;  // seconds between figures

  static void Fields(haul::FieldTable<k_fps_goster>& t);

  void Start() override;
  void Update() override;
};
