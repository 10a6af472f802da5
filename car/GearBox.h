#pragma once

#include <cstdint>
#include <vector>

#include <haul/audio/AudioSource.h>
#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/core/Resources.h>
#include <haul/core/SceneObject.h>
#include <haul/scene/FieldTable.h>

class car;

// A gearbox that only makes the car's sound and moves its gauges: the engine's pitch climbs
// through each gear while the throttle axis is open, dips during a half-second shift and
// sinks back to idle when the axis is let go; a rolling sound follows the speed. The speed
// and rev needles on the dashboard turn with the speed and the pitch. The car's drive does
// not depend on it.
//
// totalSteps are the gears' thresholds in km/h, ascending: gear k spans totalSteps[k] to
// totalSteps[k + 1]. At or above the last threshold the box stays in its last gear, the one
// that ends there.
class GearBox : public haul::BehaviourOf<GearBox> {
 public:
  car* car1 = nullptr;
  haul::SceneObject* pointerSpeed = nullptr;  // the speed needle
  haul::SceneObject* pointerRPM = nullptr;    // the rev needle
  float maxPitch = 2.4f;                      // engine pitch at the top of a gear
  std::vector<float> totalSteps;              // km/h, ascending, at least two
  haul::AudioClip rollingSound;
  haul::AudioClip engineSound;
  haul::AudioClip skidSound;
  float highVolume = 1;  // the engine's volume at the start
  haul::AudioSource* rollAudio = nullptr;
  haul::AudioSource* engineAudio = nullptr;
  haul::AudioSource* skidAudio = nullptr;
  float currentPitch = 1;  // 1 is idle
  float rollPitch = 1;
  float procentPitch = 0;  // pitch per percent of a gear
  float timeToShift = 0;   // seconds into the shift under way
  float speed = 0;         // km/h
  bool shiftinGear = false;
  std::int32_t currentGear = 1;  // index into totalSteps
  haul::Quat pointRot{1, 0, 0, 0};

  static void Fields(haul::FieldTable<GearBox>& t);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Transmission();
  void Sound();

  static float Procents(float value, float procents);
  static float ProcentOfValue(float firstValue, float secondValue);

  // The last gear the thresholds allow (the span that ends at the last threshold).
  std::int32_t LastGear() const;

 private:
  haul::AudioSource* AddSource(const haul::AudioClip& clip, float volume, bool play);
  float Axis() const;
};
