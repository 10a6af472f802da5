/*
 * Turns the car's speed and the throttle axis into engine and rolling sounds and needle angles.
 * Update measures the speed from the rigid body; FixedUpdate then works out the gear and pitch in
 * Transmission, turns the needles and passes the results to the audio sources in Sound. The
 * smoothing and volume changes are fixed amounts per physics step, so a different step length
 * changes how fast they sound. Start must have added the sources before anything is heard.
 */
#include "car/GearBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <haul/core/Engine.h>
#include <haul/physics/RigidBody.h>

#include "car/car.h"

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kSpatialBlend = 0.8f;
constexpr float kShiftSeconds = 0.5f;
constexpr float kShiftVolumeFloor = 0.2f;
constexpr float kVolumeStep = 0.05f;
// Degrees of needle for a km/h, and for a step of pitch.
constexpr float kSpeedNeedle = 0.9f;
constexpr float kRevNeedle = 70;

// Moves a share of the remaining way: from 1 toward 2 with share 0.1 gives 1.1, then 1.19, so it
// slows as it nears the target.
float Toward(float value, float target, float share) {
  return value + (target - value) * share;
}

}  // namespace

void GearBox::Fields(haul::FieldTable<GearBox>& t) {
  t.Field("car1", &GearBox::car1)
      .Field("pointerSpeed", &GearBox::pointerSpeed)
      .Field("pointerRPM", &GearBox::pointerRPM)
      .Field("maxPitch", &GearBox::maxPitch)
      .Range(1, 10)
      .Field("totalSteps", &GearBox::totalSteps)
      .Range(-1000, 100000)
      .Field("rollingSound", &GearBox::rollingSound)
      .Field("engineSound", &GearBox::engineSound)
      .Field("skidSound", &GearBox::skidSound)
      .Field("highVolume", &GearBox::highVolume)
      .Range(0, 1)
      .Field("currentPitch", &GearBox::currentPitch)
      .Field("rollPitch", &GearBox::rollPitch)
      .Field("procentPitch", &GearBox::procentPitch)
      .Field("timeToShift", &GearBox::timeToShift)
      .Field("speed", &GearBox::speed)
      .Field("shiftinGear", &GearBox::shiftinGear)
      .Field("currentGear", &GearBox::currentGear)
      .Rule("totalSteps",
            [](const GearBox& g) -> std::string {
              // One gear needs a lower and an upper threshold. Strictly rising values also keep
              // each gear's span above zero, which Transmission divides by.
              if (g.totalSteps.size() < 2) return "needs at least two thresholds, the ends of the first gear";
              for (std::size_t i = 1; i < g.totalSteps.size(); ++i)
                if (!(g.totalSteps[i] > g.totalSteps[i - 1]))
                  return "thresholds must rise: entry " + std::to_string(i) + " is not above the one before";
              return {};
            })
      .Rule("currentGear", [](const GearBox& g) -> std::string {
        // Too few thresholds are left to the rule above, so one mistake is not reported twice.
        if (g.totalSteps.size() < 2 || (g.currentGear >= 0 && g.currentGear <= g.LastGear())) return {};
        return "gear " + std::to_string(g.currentGear) + " is not among the " +
               std::to_string(g.LastGear() + 1) + " gears of totalSteps (counted from 0)";
      });
}

float GearBox::Procents(float value, float procents) {
  return value / 100 * procents;
}

// Whole percent that the first value is of the second, cut toward zero: 50 of 200 gives 25. The
// second value must not be zero.
float GearBox::ProcentOfValue(float firstValue, float secondValue) {
  return std::trunc(firstValue / (secondValue / 100));
}

// n thresholds bound n - 1 gears, counted from 0: four thresholds give a last gear of 2. The floor
// of 0 covers lists too short for a gear.
std::int32_t GearBox::LastGear() const {
  return std::max<std::int32_t>(0, static_cast<std::int32_t>(totalSteps.size()) - 2);
}

haul::AudioSource* GearBox::AddSource(const haul::AudioClip& clip, float volume, bool play) {
  auto* source = object().AddComponent<haul::AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->volume = volume;
  source->spatialBlend = kSpatialBlend;
  if (play) source->Play();
  return source;
}

void GearBox::Start() {
  rollAudio = AddSource(rollingSound, 0, true);
  engineAudio = AddSource(engineSound, highVolume, true);
  skidAudio = AddSource(skidSound, 0.1f, false);
}

float GearBox::Axis() const {
  return engine().input().Axis("Vertical");
}

void GearBox::Update() {
  // Without a rigid body the speed keeps its last value.
  if (const auto* body = object().GetComponent<haul::RigidBody>())
    speed = glm::length(body->velocity) * kMsToKmh;
}

void GearBox::FixedUpdate() {
  // Transmission needs this first: a maxPitch of 2.4 gives 0.014 of pitch per percent of a gear.
  procentPitch = (maxPitch - 1) / 100;
  Transmission();
  // The needle turns by the negative angle: 100 km/h is -90 degrees.
  if (pointerSpeed)
    pointerSpeed->transform().localRotation =
        haul::EulerDegrees(haul::Vec3(-kSpeedNeedle * std::abs(speed), -90, 0));
  if (pointerRPM)
    pointerRPM->transform().localRotation =
        haul::EulerDegrees(haul::Vec3(-kRevNeedle * (currentPitch - 1), -90, 0));
  Sound();
}

void GearBox::Transmission() {
  // A scene always gives rising thresholds; a box made in code without them has no gears.
  if (totalSteps.size() < 2) return;
  const auto step = [this](std::int32_t i) { return totalSteps[static_cast<std::size_t>(i)]; };
  const std::int32_t last = LastGear();
  // The default gear of 1 is too high for a box with only two thresholds, and the field is public,
  // so it is brought into range before it is used as an index.
  currentGear = std::clamp(currentGear, 0, last);
  if (Axis() > 0 && !shiftinGear) {
    // The pitch comes from the span the speed lies in, not from currentGear. With thresholds 0,
    // 20, 40, 70 and 50 km/h the walk ends at i = 2 with span 30 and offset 10, so 33 percent and,
    // at 0.014 each, a target pitch of 1.462.
    std::int32_t i = 0;
    float span = 0, offset = 0;
    for (;;) {
      span = step(i + 1) - step(i);
      offset = speed - step(i);
      // From the last gear there is none to shift to.
      if (i == currentGear && currentGear < last && speed >= step(currentGear + 1)) shiftinGear = true;
      if (i == last || speed < step(i + 1)) break;
      ++i;
    }
    const float percent = ProcentOfValue(offset, span);
    currentPitch = std::min(Toward(currentPitch, 1 + procentPitch * percent, 0.1f), maxPitch);
    // Cleared on each step up to and including the one that starts a shift, so every shift counts
    // from zero.
    timeToShift = 0;
  } else if (Axis() <= 0) {
    // With the axis let go, the gear is taken straight from the speed, without a shift, and may
    // drop several at once.
    currentPitch = Toward(currentPitch, 1, 0.05f);
    std::int32_t gear = last;
    for (std::int32_t i = 0; i < last; ++i)
      if (speed < step(i + 1)) {
        gear = i;
        break;
      }
    currentGear = gear;
  }
  // While a shift runs with the axis open, neither branch above applies, and only this block moves
  // the pitch, slowly toward idle, and lowers the volume.
  if (shiftinGear) {
    if (engineAudio && engineAudio->volume > kShiftVolumeFloor) engineAudio->volume -= kVolumeStep;
    currentPitch = Toward(currentPitch, 1, 0.01f);
    timeToShift += engine().time().deltaTime;
    if (timeToShift > kShiftSeconds) {
      shiftinGear = false;
      currentGear = std::min(currentGear + 1, last);
    }
  }
  // Below the first threshold the percentage is negative and would pull the pitch under idle.
  currentPitch = std::max(currentPitch, 1.0f);
  rollPitch = 1 + procentPitch * std::trunc(speed);
}

void GearBox::Sound() {
  if (rollAudio) {
    rollAudio->pitch = rollPitch;
    // The volume follows the speed up to 14 km/h, 0.5 at 10 km/h for example; from there on it
    // keeps the last value set.
    if (speed / 20 < 0.7f) rollAudio->volume = speed / 20;
  }
  if (engineAudio) {
    engineAudio->pitch = currentPitch * 0.5f;
    // Brings back the volume lost in a shift, 0.05 per step, once the shift is over.
    if (!shiftinGear && engineAudio->volume < currentPitch) engineAudio->volume += kVolumeStep;
  }
}
