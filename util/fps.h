#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The frame rate on its object's screen text, as k_fps_goster shows it: every updateInterval
// seconds of game time, the mean of the frames' rates over that interval, with two decimals.
class fps : public haul::BehaviourOf<fps> {
 public:
  float updateInterval = 0.5f;  // seconds between figures
  float accum = 0;              // sum of the frames' rates this interval
  std::int32_t frames = 0;      // frames counted this interval
  float timeleft = 0;           // seconds to the next figure

  static void Fields(haul::FieldTable<fps>& t);

  void Start() override;
  void Update() override;
};
