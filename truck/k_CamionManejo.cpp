#include "truck/k_CamionManejo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <haul/core/Engine.h>
#include <haul/physics/RigidBody.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/PrefKeys.h"

namespace {

// What the truck may run into without a crash: the roads and grounds it drives on, the
// props that mark the way, its load and its own trailer.
constexpr std::array<std::string_view, 8> kHarmless = {"road",   "durdur",  "odun", "yon",
                                                       "Ground", "Terrain", "yuk",  "Acoplado"};

constexpr const char* kDefaultSlogan = "Baba Yorgun";

}  // namespace

void k_CamionManejo::Fields(haul::FieldTable<k_CamionManejo>& t) {
  t.Field("levelManager", &k_CamionManejo::levelManager)
      .Field("CenterOfMass", &k_CamionManejo::CenterOfMass)
      .Field("pano", &k_CamionManejo::pano)
      .Field("FrontLeftWheel", &k_CamionManejo::FrontLeftWheel)
      .Field("FrontRightWheel", &k_CamionManejo::FrontRightWheel)
      .Field("backLeftWheel", &k_CamionManejo::backLeftWheel)
      .Field("backRightWheel", &k_CamionManejo::backRightWheel)
      .Field("volante", &k_CamionManejo::volante)
      .Field("pedalAcelerador", &k_CamionManejo::pedalAcelerador)
      .Field("pedalFreno", &k_CamionManejo::pedalFreno)
      .Field("palancaCambios", &k_CamionManejo::palancaCambios)
      .Field("CrashSound", &k_CamionManejo::CrashSound)
      .Field("MaxSpeedFwd", &k_CamionManejo::MaxSpeedFwd)
      .Field("MaxSpeedRev", &k_CamionManejo::MaxSpeedRev)
      .Field("GearRatio", &k_CamionManejo::GearRatio)
      .Field("CurrentGear", &k_CamionManejo::CurrentGear)
      .Field("EngineTorque", &k_CamionManejo::EngineTorque)
      .Field("MaxEngineRPM", &k_CamionManejo::MaxEngineRPM)
      .Field("MinEngineRPM", &k_CamionManejo::MinEngineRPM)
      .Field("BrakeTorque", &k_CamionManejo::BrakeTorque)
      .Field("EngineRPM", &k_CamionManejo::EngineRPM);
}

void k_CamionManejo::Start() {
  haul::PreferenceStore& prefs = engine().prefs();
  // The English game leaves the panel blank; the Turkish one shows the player's slogan.
  if (prefkeys::IsEnglish(prefs.GetString(prefkeys::kDil, ""))) {
    pano->text.clear();
  } else {
    const std::string yazi = prefs.GetString(prefkeys::kYazi, "");
    pano->text = yazi.empty() ? kDefaultSlogan : yazi;
  }

  object().GetComponent<haul::RigidBody>()->centerOfMass = CenterOfMass->localPosition;
}

void k_CamionManejo::FixedUpdate() {
  const auto gear = static_cast<std::size_t>(CurrentGear);
  EngineRPM = (FrontLeftWheel->rpm() + FrontRightWheel->rpm()) * 0.5f * GearRatio[gear];

  ShiftGears();

  if (auto* engineSound = object().GetComponent<haul::AudioSource>()) {
    engineSound->pitch = std::abs(EngineRPM / MaxEngineRPM) + 1;
    if (engineSound->pitch > 2) engineSound->pitch = 2;
  }

  // The gear just chosen drives this step.
  const float ratio = GearRatio[static_cast<std::size_t>(CurrentGear)];
  const auto forward = static_cast<float>(pedalAcelerador->forward);
  // The whole velocity counts, sliding and falling included.
  const float speed = glm::length(object().GetComponent<haul::RigidBody>()->velocity);
  const auto cutDrive = [this] {
    for (haul::WheelCollider* w : {FrontLeftWheel, FrontRightWheel, backLeftWheel, backRightWheel})
      w->motorTorque = 0;
  };

  if (!palancaCambios->palancaReversa) {
    const float torque = 2 * (EngineTorque / ratio) * forward;
    for (haul::WheelCollider* w : {backLeftWheel, backRightWheel, FrontLeftWheel, FrontRightWheel})
      w->motorTorque = torque;
    if (speed > static_cast<float>(MaxSpeedFwd)) cutDrive();
  } else {
    // Reverse drives the rear axle only; the front wheels keep whatever they last got.
    const float torque = (EngineTorque / ratio) * forward * -3;
    backLeftWheel->motorTorque = torque;
    backRightWheel->motorTorque = torque;
    if (speed > static_cast<float>(MaxSpeedRev)) cutDrive();
  }

  const float brake = BrakeTorque * static_cast<float>(pedalFreno->brake);
  for (haul::WheelCollider* w : {FrontLeftWheel, FrontRightWheel, backLeftWheel, backRightWheel})
    w->brakeTorque = brake;

  // The picture turns counter-clockwise for a positive angle; the wheels steer right for positive.
  const float steer = volante->angle / -12.0f;
  FrontLeftWheel->steerAngle = steer;
  FrontRightWheel->steerAngle = steer;
}

void k_CamionManejo::ShiftGears() {
  const auto n = static_cast<std::int32_t>(GearRatio.size());
  const float rpm = EngineRPM;  // both searches judge by the revolutions before any change
  // The searches start from the first and from the last gear, not from the current one.
  if (rpm >= MaxEngineRPM) {
    for (std::int32_t i = 0; i < n; ++i)
      if (FrontLeftWheel->rpm() * GearRatio[static_cast<std::size_t>(i)] < MaxEngineRPM) {
        CurrentGear = i;
        break;
      }
  }
  if (rpm <= MinEngineRPM) {
    for (std::int32_t j = n - 1; j >= 0; --j)
      if (FrontLeftWheel->rpm() * GearRatio[static_cast<std::size_t>(j)] > MinEngineRPM) {
        CurrentGear = j;
        break;
      }
  }
}

void k_CamionManejo::OnCollisionEnter(const haul::Collision& collision) {
  if (std::find(kHarmless.begin(), kHarmless.end(), collision.name) != kHarmless.end()) return;
  if (k_LevelManager::gameEnded) return;
  if (auto* sound = object().GetComponent<haul::AudioSource>()) sound->PlayOneShot(CrashSound);
  levelManager->GameOver("Oh no, you have crashed !!");
}
