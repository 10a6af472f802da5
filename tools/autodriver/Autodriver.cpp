#include "Autodriver.h"

#include <algorithm>
#include <cmath>

namespace autodriver {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180;
constexpr float kStopped = 0.15f;  // m/s: standing, for a lever change or a hitch
constexpr float kBraking = 1.2f;   // m/s² the driver plans to slow down with
constexpr float kFrames = 60;      // frames a second, for the waits

haul::Vec2 Dir(float yaw) {
  return {std::sin(yaw), std::cos(yaw)};
}

float Length(haul::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

Autodriver::Autodriver(Route route, Geometry geometry) : route_(std::move(route)), g_(geometry) {}

float Autodriver::WheelFor(float steerDegrees) const {
  steerDegrees = std::clamp(steerDegrees, -g_.maxSteer, g_.maxSteer);
  return steerDegrees / g_.steerPerWheelDegree;
}

void Autodriver::NextLeg() {
  ++leg_;
  stage_ = Stage::Start;
  path_.reset();
}

void Autodriver::BeginLeg(const RigState& rig) {
  const Leg& leg = route_.legs[leg_];
  std::vector<haul::Vec2> points;
  if (leg.kind == Leg::Kind::Hitch) {
    // Back up along the route given, then straight along the trailer's own axis onto the
    // coupling, a little past it so the line goes on under the kingpin.
    const haul::Vec2 f = Dir(rig.trailerYaw);
    points.push_back(rig.rearAxle);
    for (haul::Vec2 p : leg.path) points.push_back(p);
    const haul::Vec2 from = points.back() - rig.kingpin;
    if (from.x * f.x + from.y * f.y > 7) points.push_back(rig.kingpin + f * 5.0f);
    points.push_back(rig.kingpin - f * 2.0f);
  } else {
    points = leg.path;
  }
  if (points.size() >= 2) path_.emplace(points);
}

Pedal Autodriver::HoldSpeed(const RigState& rig, bool reverse, float wanted) const {
  const float along = reverse ? -rig.speed : rig.speed;
  if (along < -0.3f) return Pedal::Brake;  // rolling the wrong way
  if (along < wanted - 0.35f) return Pedal::Gas;
  if (along > wanted + 0.6f) return Pedal::Brake;
  return along < wanted ? Pedal::Gas : Pedal::None;
}

float Autodriver::Steer(const RigState& rig, bool reverse, float speed) {
  const Leg& leg = route_.legs[leg_];
  const bool trailerLeads = reverse && rig.hitched;
  const haul::Vec2 ref = trailerLeads ? rig.trailerAxle : rig.rearAxle;
  path_->Update(ref);
  const float ahead = leg.lookahead > 0 ? leg.lookahead
                      : trailerLeads    ? std::max(4.5f, 0.5f * std::abs(speed) + 5.0f)
                      : reverse         ? std::max(4.0f, 1.5f * std::abs(speed) + 3.0f)
                                        : std::max(4.0f, 1.2f * std::abs(speed) + 3.5f);
  const haul::Vec2 target = path_->Ahead(ahead);
  const haul::Vec2 to = target - ref;
  const float d = std::max(Length(to), 0.5f);
  if (!reverse) {
    const float alpha = Wrap(Yaw(to) - rig.yaw);
    return std::atan(2 * g_.wheelbase * std::sin(alpha) / d) / kDeg;
  }
  if (!trailerLeads) {
    const float alpha = Wrap(Yaw(to) - (rig.yaw + kPi));
    return -std::atan(2 * g_.wheelbase * std::sin(alpha) / d) / kDeg;
  }
  // Reversing with the trailer: the hitch angle that bends the trailer's path towards the
  // target, then the steering that holds that angle (it is unstable on its own, so the
  // steering feeds back on how far the angle is off).
  const float trailerLength = std::max(Length(rig.kingpin - rig.trailerAxle), 1.0f);
  const float alpha = Wrap(Yaw(to) - (rig.trailerYaw + kPi));
  const float limit = std::sin(g_.maxHitchAngle * kDeg);
  const float wantedHitch = std::asin(std::clamp(-2 * trailerLength * std::sin(alpha) / d, -limit, limit));
  const float hitch = Wrap(rig.yaw - rig.trailerYaw);
  constexpr float kHold = 1.2f;  // 1/m: how hard the steering pulls the angle back
  const float tanSteer =
      g_.wheelbase / trailerLength * std::sin(hitch) + kHold * g_.wheelbase * (hitch - wantedHitch);
  return std::atan(tanSteer) / kDeg;
}

Wants Autodriver::Decide(long long frame, const RigState& rig) {
  frame_ = frame;
  Wants w;
  w.wheelAngle = lastWheel_;
  w.pedal = Pedal::Brake;
  if (finished()) return w;
  if (rig.ended) {
    if (!rig.won) failure_ = "the level ended: " + rig.reason;
    leg_ = route_.legs.size();
    return w;
  }
  const Leg& leg = route_.legs[leg_];
  const bool reverse = leg.kind != Leg::Kind::Forward;
  const auto enter = [&](Stage s) {
    stage_ = s;
    stageFrame_ = frame;
  };

  if (stage_ == Stage::Start) {
    BeginLeg(rig);
    enter(leg.kind == Leg::Kind::Wait ? Stage::Waiting : Stage::Lever);
  }
  if (stage_ == Stage::Waiting) {
    doing_ = "waiting";
    // On the brake until the truck stands, then off it (a wait is not a crawl).
    w.pedal = std::abs(rig.speed) > 0.05f ? Pedal::Brake : Pedal::None;
    if (frame - stageFrame_ >= static_cast<long long>(leg.seconds * kFrames)) NextLeg();
    return w;
  }
  if (stage_ == Stage::Lever) {
    if (rig.reverse == reverse) {
      enter(Stage::Drive);
    } else {
      doing_ = "stopping to change direction";
      if (std::abs(rig.speed) < kStopped) w.tap = Tap::Lever;
      if (frame - stageFrame_ > 10 * static_cast<long long>(kFrames)) failure_ = "the lever does not change";
      return w;
    }
  }
  if (stage_ == Stage::Drive) {
    if (!path_) {
      failure_ = "the leg has no path";
      return w;
    }
    const float steer = Steer(rig, reverse, rig.speed);
    lastWheel_ = w.wheelAngle = WheelFor(steer);
    float wanted = leg.speed;
    if (leg.kind == Leg::Kind::Hitch) {
      // Creep the last metres so the button is there to press before the cab meets the trailer.
      const float toKingpin = Length(rig.kingpin - rig.rearAxle);
      if (toKingpin < 3) wanted = std::min(wanted, 1.2f);
      if (rig.hitchOffered) {
        enter(Stage::HitchBrake);
        w.pedal = Pedal::Brake;
        return w;
      }
      if (path_->remaining() < 0.2f) {
        failure_ = "reversed past the trailer without the hitch button showing";
        return w;
      }
    } else if (leg.stopAtEnd) {
      wanted = std::min(wanted, std::sqrt(2 * kBraking * std::max(0.0f, path_->remaining() - 0.4f)));
    }
    // Slower in tight bends, so the trailer keeps behind.
    wanted = std::min(wanted, std::max(1.5f, leg.speed * (1 - std::abs(steer) / 60)));
    w.pedal = HoldSpeed(rig, reverse, wanted);
    doing_ = std::string(reverse ? "reversing" : "driving") + " leg " + std::to_string(leg_) + ", " +
             std::to_string(path_->remaining()) + " m to go, off by " + std::to_string(path_->offset());
    if (leg.kind != Leg::Kind::Hitch && path_->remaining() < 0.4f) {
      if (leg.stopAtEnd) {
        enter(Stage::Stopping);
        w.pedal = Pedal::Brake;
      } else {
        NextLeg();
      }
    }
    return w;
  }
  if (stage_ == Stage::Stopping) {
    doing_ = "stopping";
    if (std::abs(rig.speed) < kStopped) NextLeg();
    return w;
  }
  if (stage_ == Stage::HitchBrake) {
    doing_ = "braking at the trailer";
    if (!rig.hitchOffered) {
      failure_ = "the hitch button went away while braking";
      return w;
    }
    if (std::abs(rig.speed) < kStopped) enter(Stage::HitchTap);
    return w;
  }
  if (stage_ == Stage::HitchTap) {
    doing_ = "pressing the hitch button";
    w.tap = Tap::Hitch;
    if (rig.hitched) NextLeg();
    if (frame - stageFrame_ > 2 * static_cast<long long>(kFrames))
      failure_ = "the hitch button does not hitch";
    return w;
  }
  return w;
}

}  // namespace autodriver
