#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Hands.h"
#include "PathFollower.h"
#include "RigState.h"
#include "Route.h"

// Drives a level by its route, closed loop: every frame it reads the rig and decides the
// hands' next touches. Forward and in reverse without the trailer it steers the truck's rear
// axle along the path (pure pursuit); reversing with the trailer it steers the trailer's
// axles along the path by holding the hitch angle that points the trailer at the path ahead.
namespace autodriver {

struct Geometry {
  float wheelbase = 3.5f;                  // metres between the truck's axles
  float steerPerWheelDegree = -1.0f / 12;  // road-wheel degrees per steering-wheel degree
  float maxSteer = 40;                     // road-wheel degrees the driver asks at most
  float maxHitchAngle = 38;                // degrees it lets the trailer fold when reversing
};

class Autodriver {
 public:
  Autodriver(Route route, Geometry geometry = {});

  // What to do this frame; nothing more to do once the route is done or has failed.
  Wants Decide(long long frame, const RigState& rig);
  bool finished() const { return leg_ >= route_.legs.size(); }
  const std::string& failure() const { return failure_; }
  // A line on what the driver is doing, for a verbose run.
  const std::string& doing() const { return doing_; }
  std::size_t leg() const { return leg_; }

 private:
  enum class Stage { Start, Lever, Drive, Stopping, HitchBrake, HitchTap, Waiting };
  void BeginLeg(const RigState& rig);
  void NextLeg();
  // Road-wheel degrees for the leg's path at this frame.
  float Steer(const RigState& rig, bool reverse, float speed);
  Pedal HoldSpeed(const RigState& rig, bool reverse, float wanted) const;
  float WheelFor(float steerDegrees) const;

  Route route_;
  Geometry g_;
  std::size_t leg_ = 0;
  Stage stage_ = Stage::Start;
  std::optional<PathFollower> path_;
  long long stageFrame_ = 0;
  long long frame_ = 0;
  float lastWheel_ = 0;
  std::string failure_;
  std::string doing_;
};

}  // namespace autodriver
