#include "truck/k_CamionManejo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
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

// Bounds on tuning values from the scene, far beyond any truck's, within which the
// drivetrain's sums stay finite.
constexpr double kMaxSpeedCap = 1000;  // m/s
constexpr double kMinGearRatio = 0.01;
constexpr double kMaxGearRatio = 1000;
constexpr double kMaxTorque = 1e7;  // N·m
constexpr double kMaxRpm = 1e6;

}  // namespace

void k_CamionManejo::Fields(haul::FieldTable<k_CamionManejo>& t) {
  // The drivetrain works every reference it has each step, so the scene must give them all.
  // The limits keep its sums finite: a ratio is divided by, the pitch divides by the maximum.
  t.Field("levelManager", &k_CamionManejo::levelManager)
      .Required()
      .Field("CenterOfMass", &k_CamionManejo::CenterOfMass)
      .Required()
      .Field("pano", &k_CamionManejo::pano)
      .Required()
      .Field("FrontLeftWheel", &k_CamionManejo::FrontLeftWheel)
      .Required()
      .Field("FrontRightWheel", &k_CamionManejo::FrontRightWheel)
      .Required()
      .Field("backLeftWheel", &k_CamionManejo::backLeftWheel)
      .Required()
      .Field("backRightWheel", &k_CamionManejo::backRightWheel)
      .Required()
      .Field("volante", &k_CamionManejo::volante)
      .Required()
      .Field("pedalAcelerador", &k_CamionManejo::pedalAcelerador)
      .Required()
      .Field("pedalFreno", &k_CamionManejo::pedalFreno)
      .Required()
      .Field("palancaCambios", &k_CamionManejo::palancaCambios)
      .Required()
      .Field("CrashSound", &k_CamionManejo::CrashSound)
      .Field("MaxSpeedFwd", &k_CamionManejo::MaxSpeedFwd)
      .Range(0, kMaxSpeedCap)
      .Field("MaxSpeedRev", &k_CamionManejo::MaxSpeedRev)
      .Range(0, kMaxSpeedCap)
      .Field("GearRatio", &k_CamionManejo::GearRatio)
      .Required()
      .Range(kMinGearRatio, kMaxGearRatio)
      .Field("CurrentGear", &k_CamionManejo::CurrentGear)
      .Range(0, std::numeric_limits<std::int32_t>::max())
      .Field("EngineTorque", &k_CamionManejo::EngineTorque)
      .Range(0, kMaxTorque)
      .Field("MaxEngineRPM", &k_CamionManejo::MaxEngineRPM)
      .Range(1, kMaxRpm)
      .Field("MinEngineRPM", &k_CamionManejo::MinEngineRPM)
      .Range(-kMaxRpm, kMaxRpm)
      .Field("BrakeTorque", &k_CamionManejo::BrakeTorque)
      .Range(0, kMaxTorque)
      .Field("EngineRPM", &k_CamionManejo::EngineRPM)
      .Rule("CurrentGear", [](const k_CamionManejo& c) -> std::string {
        if (c.HasGear()) return {};
        return "gear " + std::to_string(c.CurrentGear) + " is not among the " +
               std::to_string(c.GearRatio.size()) + " of GearRatio (counted from 0)";
      });
}

bool k_CamionManejo::HasGear() const {
  return CurrentGear >= 0 && static_cast<std::size_t>(CurrentGear) < GearRatio.size();
}

void k_CamionManejo::Start() {
  // A scene always gives the panel and the marker; a truck put together in code may not.
  if (pano) {
    haul::PreferenceStore& prefs = engine().prefs();
    // The English game leaves the panel blank; the Turkish one shows the player's slogan.
    if (prefkeys::IsEnglish(prefs.GetString(prefkeys::kDil, ""))) {
      pano->text.clear();
    } else {
      const std::string yazi = prefs.GetString(prefkeys::kYazi, "");
      pano->text = yazi.empty() ? kDefaultSlogan : yazi;
    }
  }
  auto* body = object().GetComponent<haul::RigidBody>();
  if (body && CenterOfMass) body->centerOfMass = CenterOfMass->localPosition;
}

void k_CamionManejo::FixedUpdate() {
  // Nothing to drive without the four wheels and a gear: a truck put together in code, or
  // one that lost a wheel object, stands rather than fails.
  if (!FrontLeftWheel || !FrontRightWheel || !backLeftWheel || !backRightWheel || !HasGear()) return;
  EngineRPM = (FrontLeftWheel->rpm() + FrontRightWheel->rpm()) * 0.5f *
              GearRatio[static_cast<std::size_t>(CurrentGear)];

  ShiftGears();

  if (auto* engineSound = object().GetComponent<haul::AudioSource>()) {
    engineSound->pitch = std::abs(EngineRPM / MaxEngineRPM) + 1;
    if (engineSound->pitch > 2) engineSound->pitch = 2;
  }

  // The gear just chosen drives this step. A control that is gone reads as left alone.
  const float ratio = GearRatio[static_cast<std::size_t>(CurrentGear)];
  const auto forward = pedalAcelerador ? static_cast<float>(pedalAcelerador->forward) : 0.0f;
  const bool reverse = palancaCambios && palancaCambios->palancaReversa;
  // The whole velocity counts, sliding and falling included.
  const auto* body = object().GetComponent<haul::RigidBody>();
  const float speed = body ? glm::length(body->velocity) : 0.0f;
  const auto cutDrive = [this] {
    for (haul::WheelCollider* w : {FrontLeftWheel, FrontRightWheel, backLeftWheel, backRightWheel})
      w->motorTorque = 0;
  };

  if (!reverse) {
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

  const float brake = pedalFreno ? BrakeTorque * static_cast<float>(pedalFreno->brake) : 0.0f;
  for (haul::WheelCollider* w : {FrontLeftWheel, FrontRightWheel, backLeftWheel, backRightWheel})
    w->brakeTorque = brake;

  // The picture turns counter-clockwise for a positive angle; the wheels steer right for positive.
  const float steer = volante ? volante->angle / -12.0f : 0.0f;
  FrontLeftWheel->steerAngle = steer;
  FrontRightWheel->steerAngle = steer;
}

void k_CamionManejo::ShiftGears() {
  if (!FrontLeftWheel) return;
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
  if (levelManager) levelManager->GameOver("Oh no, you have crashed !!");
}
