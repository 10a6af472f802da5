#pragma once

#include <array>
#include <cstdint>

#include <haul/audio/AudioSource.h>
#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/core/Resources.h>
#include <haul/core/SceneObject.h>
#include <haul/physics/WheelCollider.h>
#include <haul/physics/WheelHit.h>
#include <haul/render/Material.h>
#include <haul/scene/FieldTable.h>

class car;

// One wheel's traces, on the wheel collider's object. Every physics step: while the tyre
// slides sideways by skidAt or more (or, on a rear wheel, spins slower than minToSlip with the
// throttle axis open, as when it scrabbles off the line) it lays a strip of skid marks on the
// ground, one small mark of its own a step that goes after five seconds, and the skid sound
// loops; a sudden drop of the suspension's load thumps; and the wheel's smoke runs while the
// car is moving faster than 5 m/s.
class skidMarks : public haul::BehaviourOf<skidMarks> {
 public:
  haul::AudioClip skidSound;
  haul::AudioSource* skidAudio = nullptr;  // made at the start
  haul::AudioClip bumpSound;
  haul::AudioSource* bumpAudio = nullptr;  // made at the start
  float bumpMinForce = 4000;               // newtons of load lost in a step that start to thump
  float bumpMaxForse = 18000;              // newtons at which the thump is loudest and highest
  float bumpMinVolume = 0.2f;
  float bumpMaxVolume = 0.6f;
  car* car1 = nullptr;
  float minToSlip = 150;   // revolutions a minute
  bool rear = false;       // this is a rear (driven) wheel
  float skidAt = 5.5f;     // sideways slip at which the tyre marks
  float markWidth = 0.2f;  // metres from the contact to each edge of a mark
  haul::Material skidMaterial;
  haul::SceneObject* skidSmoke = nullptr;  // an object with a particle emitter
  float currentfrictionValue = 0;          // the sideways slip of this step, unsigned
  std::int32_t skidding = 0;               // 1 while a strip is being laid
  std::array<haul::Vec3, 2> lastPos{};     // the last mark's far edge: its -width and +width corners
  haul::WheelHit hit;                      // the ground contact of this step; all zero in the air
  float force = 0;                         // newtons of load last step
  float stress = 0;                        // newtons of load lost since last step

  static void Fields(haul::FieldTable<skidMarks>& t);

  void Start() override;
  void FixedUpdate() override;

  // Lays one mark: from the last one's far edge to the wheel's contact now.
  void SkidMesh();
  void BumpPlay(float SuspensionStress);

 private:
  haul::WheelCollider* Wheel() const;
  float BodySpeed() const;  // m/s of the body the wheel belongs to
};
