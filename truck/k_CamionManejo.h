#pragma once

#include <cstdint>
#include <vector>

#include <haul/audio/AudioSource.h>
#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/core/Transform.h>
#include <haul/physics/Collision.h>
#include <haul/physics/WheelCollider.h>
#include <haul/render/WorldText.h>
#include <haul/scene/FieldTable.h>

#include "level/k_LevelManager.h"
#include "truck/k_PalancaCambios.h"
#include "truck/k_PedalAcelerador.h"
#include "truck/k_PedalFreno.h"
#include "truck/t_kontrolmobile.h"

// The truck's drivetrain. Every physics step it turns the driving controls into the wheels'
// motor and brake torques and the front wheels' steering, through an automatic gearbox and a
// speed cap, and sets the engine's pitch from the revolutions. At the start it paints the
// player's slogan on the back panel and lowers the body's centre of mass to the marker. A hit
// on anything but the road, the ground and a few harmless props ends the level.
//
// The rigid body and the engine's audio source are on the truck's own object; the four wheel
// colliders belong to that body.
class k_CamionManejo : public haul::BehaviourOf<k_CamionManejo> {
 public:
  k_LevelManager* levelManager = nullptr;
  haul::Transform* CenterOfMass = nullptr;  // its local position becomes the body's centre of mass
  haul::WorldText* pano = nullptr;          // the slogan panel on the back
  haul::WheelCollider* FrontLeftWheel = nullptr;
  haul::WheelCollider* FrontRightWheel = nullptr;
  haul::WheelCollider* backLeftWheel = nullptr;
  haul::WheelCollider* backRightWheel = nullptr;
  t_kontrolmobile* volante = nullptr;
  k_PedalAcelerador* pedalAcelerador = nullptr;
  k_PedalFreno* pedalFreno = nullptr;
  k_PalancaCambios* palancaCambios = nullptr;
  haul::AudioClip CrashSound;
  std::int32_t MaxSpeedFwd = 6;  // m/s
  std::int32_t MaxSpeedRev = 3;  // m/s
  std::vector<float> GearRatio;  // first gear first; none may be 0, the torque is divided by it
  std::int32_t CurrentGear = 0;  // index into GearRatio
  float EngineTorque = 400;      // N·m, scaled by the gear
  float MaxEngineRPM = 3000;     // at or above: look for a higher gear
  float MinEngineRPM = 1000;     // at or below: look for a lower gear
  float BrakeTorque = 1000;      // N·m on each wheel while braking
  float EngineRPM = 0;           // revolutions a minute, worked out every physics step

  static void Fields(haul::FieldTable<k_CamionManejo>& t);

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const haul::Collision& collision) override;

  void ShiftGears();

 private:
  // CurrentGear is an index of GearRatio.
  bool HasGear() const;
};
