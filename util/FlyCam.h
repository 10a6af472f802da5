#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// Flies its object round the chain of waypoints WaypointCam gathered, for menu backgrounds
// and presentations: every frame it turns towards the waypoint it heads for, easing by
// rotateSpeed, and moves along its own forward axis; within magnitudeMax of that waypoint it
// heads for the next one, and after the last for the first again. It flies on game time, so
// it holds still while the game is paused, and, when holdWhenDrawnInSoftware is on, while a
// software rasteriser draws the frames: a backdrop that drifts for show would cost such a
// machine most of a core, where one that holds still costs next to nothing.
class FlyCam : public haul::BehaviourOf<FlyCam> {
 public:
  std::int32_t currentWaypoint = 0;  // index into WaypointCam::waypoints
  float rotateSpeed = 1;             // share of the turn made per second
  float moveSpeed = 10;              // units per second
  float magnitudeMax = 10;           // units: this close, a waypoint is reached
  bool holdWhenDrawnInSoftware = false;

  static void Fields(haul::FieldTable<FlyCam>& t);

  void Update() override;
};
