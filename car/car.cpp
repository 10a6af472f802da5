/*
 * Drives the car from its pedals, shifter and on-screen wheel. Each Update sets the rear wheels'
 * motor torque and the front wheels' steering; each FixedUpdate measures the speed, applies the
 * brake, works out the drag and brings the wheel models and brake lights into line. The two halves
 * share fields: Update reads the speed and Fdrag that the last physics step left, and the brake
 * zeroes the motor torque that Update wrote. Wheels are required in a scene, yet the code still
 * checks each pointer before use.
 */
#include "car/car.h"

#include <algorithm>
#include <cmath>

#include <haul/core/Engine.h>
#include <haul/physics/RigidBody.h>
#include <haul/prefs/PreferenceStore.h>
#include <haul/render/Material.h>
#include <haul/render/MeshRenderer.h>

#include "shell/PrefKeys.h"

namespace {

constexpr float kMsToKmh = 3.6f;
// The on-screen wheel's turn is taken over this many degrees whatever its own limit.
constexpr float kWheelTurnDivisor = 450;
// The cabin wheel turns this many times as far as the front wheels.
constexpr float kCabinWheelRatio = 10;
constexpr float kLitAlpha = 1.0f;
constexpr float kDimAlpha = 0.5f;
constexpr double kMaxTorque = 1e7;

// Null both for an empty entry and for an object without a renderer; callers skip either.
haul::MeshRenderer* LightOf(haul::SceneObject* light) {
  return light ? light->GetComponent<haul::MeshRenderer>() : nullptr;
}

}  // namespace

void car::Fields(haul::FieldTable<car>& t) {
  t.Field("palancaCambios", &car::palancaCambios)
      .Field("gazver", &car::gazver)
      .Field("frenver", &car::frenver)
      .Field("kol", &car::kol)
      .Field("centerOfMass", &car::centerOfMass)
      .Field("steerWheel", &car::steerWheel)
      .Field("steerAngle", &car::steerAngle)
      .Field("cam", &car::cam)
      .Field("backLights", &car::backLights)
      .Required()
      .Field("hands", &car::hands)
      .Field("color", &car::color)
      .Field("Cdrag", &car::Cdrag)
      .Range(0, 1000)
      .Field("Fdrag", &car::Fdrag)
      .Field("maxTorque", &car::maxTorque)
      .Range(0, kMaxTorque)
      .Field("maxBrakeTorque", &car::maxBrakeTorque)
      .Range(0, kMaxTorque)
      .Field("MaxWheelRotateAngle", &car::MaxWheelRotateAngle)
      .Field("lowestSpeedAtSteer", &car::lowestSpeedAtSteer)
      .Range(0.001, 100000)
      .Field("lowSpeedSteerAngle", &car::lowSpeedSteerAngle)
      .Range(-1000, 1000)
      .Field("highSpeedSteerAngle", &car::highSpeedSteerAngle)
      .Range(-1000, 1000)
      .Field("torque", &car::torque)
      .Field("steerWheelAngle", &car::steerWheelAngle)
      .Field("steerWheelRotateFactor", &car::steerWheelRotateFactor)
      .Range(0, 1000)
      .Field("braked", &car::braked)
      .Field("WheelFrontRight", &car::WheelFrontRight)
      .Required()
      .Field("WheelFrontLeft", &car::WheelFrontLeft)
      .Required()
      .Field("WheelRearRight", &car::WheelRearRight)
      .Required()
      .Field("WheelRearLeft", &car::WheelRearLeft)
      .Required()
      .Field("wheelFR", &car::wheelFR)
      .Field("wheelFL", &car::wheelFL)
      .Field("wheelRR", &car::wheelRR)
      .Field("wheelRL", &car::wheelRL)
      .Field("speed", &car::speed)
      .Field("oldAngle", &car::oldAngle)
      .Field("newAngle", &car::newAngle)
      .Field("timer", &car::timer)
      .Field("angleChangeTimer", &car::angleChangeTimer)
      .Field("steerwheelOffset", &car::steerwheelOffset)
      .Field("i", &car::i)
      .Rule("backLights", [](const car& c) -> std::string {
        // Empty entries pass, since the lighting code skips them; only an object that cannot be
        // lit is reported.
        for (std::size_t n = 0; n < c.backLights.size(); ++n)
          if (c.backLights[n] && !LightOf(c.backLights[n]))
            return "brake light " + std::to_string(n) + " has no MeshRenderer to light";
        return {};
      });
}

void car::Start() {
  // Each start of a car overwrites the stored value with 0.
  engine().prefs().SetInt(prefkeys::kGameEnded, 0);
  if (auto* body = object().GetComponent<haul::RigidBody>(); body && centerOfMass)
    body->centerOfMass = centerOfMass->localPosition;
  // The first light's tint becomes the shared colour, which FixedUpdate writes to all the lights;
  // without one, color keeps its own value.
  if (!backLights.empty())
    if (const haul::MeshRenderer* first = LightOf(backLights.front()))
      color = first->material().GetColor(haul::Material::kTintColor);
  // The turn at the start as its parent holds it: the wheel is turned from there each frame.
  if (steerWheel) rot = steerWheel->localRotation;
  if (hands) hands->SetActive(false);
}

void car::Update() {
  control();
}

// Blends from the low-speed to the high-speed angle as the speed rises to lowestSpeedAtSteer,
// which is in metres per second, and holds there. With that at 20, angles of 30 and 10, and 36
// km/h (10 m/s), the blend is 0.5 and the scale 20; a wheel turned 225 of the 450 degrees then
// gives 10 degrees. lowestSpeedAtSteer must not be zero, which its scene range ensures.
float car::FrontWheelAngle(float wheelAngle, float kmh) const {
  const float s = std::clamp(kmh / kMsToKmh / lowestSpeedAtSteer, 0.0f, 1.0f);
  const float scale = lowSpeedSteerAngle + (highSpeedSteerAngle - lowSpeedSteerAngle) * s;
  return scale * (wheelAngle / kWheelTurnDivisor);
}

void car::control() {
  torque = maxTorque * static_cast<float>(gazver ? gazver->forward : 0);
  if (palancaCambios && palancaCambios->palancaReversa) torque = -torque;
  // The drag is taken off whichever way the car is going.
  torque -= Fdrag;
  // Only the rear wheels are driven. This is written every frame without regard to the brake, so
  // HandBrake has to zero it again in each physics step.
  if (WheelRearLeft) WheelRearLeft->motorTorque = torque;
  if (WheelRearRight) WheelRearRight->motorTorque = torque;
  SteerWheelControl();
}

void car::SteerWheelControl() {
  const float seconds = engine().time().deltaTime;
  // Picks a new random sway for the cabin wheel, wider with speed: up to 20 degrees either way at
  // 50 km/h. Adding to the timer, rather than setting it, carries over the time by which it
  // overran.
  if (angleChangeTimer < 0) {
    steerwheelOffset = random_.Range(-0.4f, 0.4f) * speed;
    angleChangeTimer += random_.Range(0.2f, 1.0f);
  }
  // The front colliders get the angle directly, without the sway or the smoothing below, which
  // affect only the cabin wheel.
  const float front = FrontWheelAngle(kol ? kol->wheelAngle : 0.0f, speed);
  if (WheelFrontLeft) WheelFrontLeft->steerAngle = front;
  if (WheelFrontRight) WheelFrontRight->steerAngle = front;

  // The timer is zeroed at the end of each call, so it holds only this frame's share of the way:
  // 0.02 seconds at a factor of 5 covers a tenth of what is left. The clamp stops a long frame
  // from overshooting.
  timer += seconds * steerWheelRotateFactor;
  const float target = front * kCabinWheelRatio + steerwheelOffset;
  steerWheelAngle = oldAngle + (target - oldAngle) * std::clamp(timer, 0.0f, 1.0f);
  newAngle = steerWheelAngle;
  // Starts from the turn saved in Start instead of the current one, so turns do not pile up from
  // frame to frame; the angle is about the wheel's own Y axis.
  if (steerWheel)
    steerWheel->localRotation =
        glm::normalize(rot * glm::angleAxis(glm::radians(steerWheelAngle), haul::Vec3(0, 1, 0)));
  oldAngle = steerWheelAngle;
  timer = 0;
  angleChangeTimer -= seconds;
}

void car::FixedUpdate() {
  if (const auto* body = object().GetComponent<haul::RigidBody>())
    speed = glm::length(body->velocity) * kMsToKmh;
  // Sets the alpha of color, so it must run before the loop below hands that colour to the lights.
  HandBrake();
  // Grows with the square of the speed in km/h: a Cdrag of 0.1 at 50 km/h gives 250, which control
  // takes off the torque.
  Fdrag = Cdrag * speed * speed;
  WheelOffset(wheelFL, WheelFrontLeft);
  WheelOffset(wheelFR, WheelFrontRight);
  WheelOffset(wheelRL, WheelRearLeft);
  WheelOffset(wheelRR, WheelRearRight);
  for (haul::SceneObject* light : backLights)
    if (haul::MeshRenderer* r = LightOf(light)) r->material().SetColor(haul::Material::kTintColor, color);
}

void car::HandBrake() {
  braked = frenver && frenver->brake == 1;
  // Written on every step, so letting go of the pedal releases all four wheels with a zero.
  const float brake = braked ? maxBrakeTorque : 0.0f;
  for (haul::WheelCollider* w : {WheelFrontLeft, WheelFrontRight, WheelRearLeft, WheelRearRight})
    if (w) w->brakeTorque = brake;
  if (braked) {
    if (WheelRearLeft) WheelRearLeft->motorTorque = 0;
    if (WheelRearRight) WheelRearRight->motorTorque = 0;
  }
  // The lights show braking through alpha alone; the colour itself stays as Start found it.
  color.a = braked ? kLitAlpha : kDimAlpha;
}

// Copies the collider's world pose to the visible wheel, so the model follows suspension, steering
// and spin. The collider is not changed, and a pair lacking either half is skipped.
void car::WheelOffset(haul::SceneObject* model, haul::WheelCollider* collider) {
  if (!model || !collider) return;
  haul::Vec3 position;
  haul::Quat rotation;
  collider->GetWorldPose(position, rotation);
  model->transform().SetPosition(position);
  model->transform().SetRotation(rotation);
}
