#pragma once

#include <cstdint>
#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/core/Random.h>
#include <haul/core/SceneObject.h>
#include <haul/core/Transform.h>
#include <haul/physics/WheelCollider.h>
#include <haul/render/Camera.h>
#include <haul/scene/FieldTable.h>

#include "car/fren.h"
#include "car/gaz.h"
#include "car/steeringwheel.h"
#include "car/vites.h"

// The car's controller: a rear-wheel-drive car. Every frame it turns the accelerator and the
// lever into the rear wheels' drive torque (less the air's drag, whichever way the car goes),
// steers the front wheels from the on-screen wheel (less at speed) and turns the steering
// wheel in the cabin after them, with a small random wobble that grows with speed. Every
// physics step it reads the speed, brakes all four wheels while the brake is held (cutting
// the drive), puts the visible wheels where the physics wheels are and lights the brake
// lights.
//
// The rigid body is on the car's own object; the four wheel colliders belong to it.
class car : public haul::BehaviourOf<car> {
 public:
  vites* palancaCambios = nullptr;
  gaz* gazver = nullptr;
  fren* frenver = nullptr;
  steeringwheel* kol = nullptr;
  haul::Transform* centerOfMass = nullptr;  // its local position becomes the body's centre of mass
  haul::Transform* steerWheel = nullptr;    // the steering wheel in the cabin
  float steerAngle = 0;
  std::vector<haul::Camera*> cam;              // the car's cameras (cameracontrol switches them)
  std::vector<haul::SceneObject*> backLights;  // brake lights, at least one
  haul::SceneObject* hands = nullptr;          // the driver's hands, hidden at the start
  haul::Color color{1, 1, 1, 1};               // the brake lights' tint, from the first one
  float Cdrag = 0.2f;                          // drag coefficient
  float Fdrag = 0;                             // drag torque, Cdrag x speed x speed
  float maxTorque = 1000;                      // drive torque at full accelerator
  float maxBrakeTorque = 1000;                 // brake torque on each wheel
  float MaxWheelRotateAngle = 14;
  float lowestSpeedAtSteer = 45;     // m/s at which steering is down to highSpeedSteerAngle
  float lowSpeedSteerAngle = 32;     // front-wheel angle scale at a standstill
  float highSpeedSteerAngle = 1;     // front-wheel angle scale from lowestSpeedAtSteer up
  float torque = 0;                  // drive torque of this frame
  float steerWheelAngle = 0;         // degrees the cabin wheel is turned
  float steerWheelRotateFactor = 1;  // how fast the cabin wheel follows, per second
  bool braked = false;               // the brake was held in the last physics step
  haul::WheelCollider* WheelFrontRight = nullptr;
  haul::WheelCollider* WheelFrontLeft = nullptr;
  haul::WheelCollider* WheelRearRight = nullptr;
  haul::WheelCollider* WheelRearLeft = nullptr;
  haul::SceneObject* wheelFR = nullptr;  // the visible wheels
  haul::SceneObject* wheelFL = nullptr;
  haul::SceneObject* wheelRR = nullptr;
  haul::SceneObject* wheelRL = nullptr;
  float speed = 0;  // km/h, every physics step
  float oldAngle = 0;
  float newAngle = 0;
  float timer = 0;             // the cabin wheel's blend this frame
  float angleChangeTimer = 0;  // seconds to the next wobble
  float steerwheelOffset = 0;  // degrees of wobble
  std::int32_t i = 0;
  haul::Quat rot{1, 0, 0, 0};  // the cabin wheel's rotation at the start

  static void Fields(haul::FieldTable<car>& t);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void control();
  void SteerWheelControl();
  void HandBrake();
  void WheelOffset(haul::SceneObject* model, haul::WheelCollider* collider);
  void CameraSwitch() {}

  // The front wheels' steer angle for a turn of the on-screen wheel at `kmh`, in degrees.
  float FrontWheelAngle(float wheelAngle, float kmh) const;

 private:
  haul::Random random_{0x5EED0CA7u};  // the cabin wheel's wobble
};
