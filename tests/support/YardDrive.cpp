/*
 * Drives the yard scene from a table of phases and records the rig after every step. Run asks a
 * ScriptedDriver for each frame's input, runs that frame, checks that physics advanced by one
 * step, then stores a hash of the rig's state with a readable note. Hash and note both look the
 * rig up by path in level_0, so renaming Truck or Acoplado there breaks them.
 */
#include "support/YardDrive.h"

#include <cstdio>

#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"
#include "trailer/k_EngancheCamion.h"
#include "truck/k_CamionManejo.h"

namespace haul::testing {

std::uint64_t DriveStateHash(TestWorld& w) {
  std::uint64_t h = 1469598103934665603ull;
  // Each byte is xored in and the result multiplied, so the order counts as well as the bits:
  // reordering the fields, the rigs or the wheels changes the hashes, and golden files must then
  // be recorded again. Floats go in by their bits, so 0.0 and -0.0 differ.
  const auto mix = [&h](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  // The rig only: the truck, the trailer and its load, every body's pose and velocities and
  // every wheel's spin. Scenery added to the yard, or traffic elsewhere in it, leaves these
  // runs as they are unless the rig meets it.
  for (const char* rig : {"Truck", "Acoplado"}) {
    for (const RigidBody* body : w.Object(rig).GetComponentsInChildren<RigidBody>()) {
      const Transform& t = body->object().transform();
      const Vec3 p = t.position();
      const Quat q = t.rotation();
      // Gathered in a plain float array so that no padding bytes get hashed.
      const float state[] = {p.x,
                             p.y,
                             p.z,
                             q.x,
                             q.y,
                             q.z,
                             q.w,
                             body->velocity.x,
                             body->velocity.y,
                             body->velocity.z,
                             body->angularVelocity.x,
                             body->angularVelocity.y,
                             body->angularVelocity.z};
      mix(state, sizeof state);
    }
    for (const WheelCollider* wheel : w.Object(rig).GetComponentsInChildren<WheelCollider>()) {
      const float spin = wheel->spin();
      mix(&spin, sizeof spin);
    }
  }
  const auto& truck = w.Get<k_CamionManejo>("Truck");
  mix(&truck.CurrentGear, sizeof truck.CurrentGear);
  mix(&truck.EngineRPM, sizeof truck.EngineRPM);
  for (const WheelCollider* wheel :
       {truck.FrontLeftWheel, truck.FrontRightWheel, truck.backLeftWheel, truck.backRightWheel}) {
    const float given[] = {wheel->motorTorque, wheel->brakeTorque, wheel->steerAngle};
    mix(given, sizeof given);
  }
  return h;
}

std::string DriveNote(TestWorld& w) {
  const Transform& t = w.Object("Truck").transform();
  const auto& truck = w.Get<k_CamionManejo>("Truck");
  const Vec3 p = t.position(), kingpin = w.Object("Acoplado").transform().position();
  // A note that outgrows this is cut short by snprintf; the hash does not depend on it.
  char text[240];
  std::snprintf(
      text, sizeof text,
      "truck at (%.2f, %.2f) heading %.1f deg, %.2f m/s, gear %d at %.0f rpm, wheel %.0f deg, %s, %s, "
      "trailer at (%.2f, %.2f) heading %.1f deg",
      double(p.x), double(p.z), double(t.eulerAngles().y),
      double(glm::length(w.Get<RigidBody>("Truck").velocity)), truck.CurrentGear, double(truck.EngineRPM),
      double(truck.volante->angle), truck.palancaCambios->palancaReversa ? "reverse" : "forward",
      w.Get<k_EngancheCamion>("Truck/Hitch").enganchado ? "hitched" : "unhitched", double(kingpin.x),
      double(kingpin.z), double(w.Object("Acoplado/Upright").transform().eulerAngles().y));
  return text;
}

YardDrive::YardDrive(Platform platform) : platform_(platform) {
  w.Load("level_0");
}

void YardDrive::Run(std::span<const Phase> phases) {
  // The hands are new in each Run, with nothing held or pressed, while the world, steps and gears
  // carry on from the Run before.
  ScriptedDriver hands(platform_, w.Get<t_kontrolmobile>("GUIGameControls/lastik"));
  for (const Phase& phase : phases) {
    for (int frame = 0; frame < phase.frames; ++frame) {
      const std::int64_t before = w.physics().stepCount();
      w.Run(1, hands.Next(phase, frame), kFrameTime);
      // ASSERT returns from Run before this frame is recorded, so the index stays true: steps[i]
      // is the state after the drive's step i + 1. In kYardHitchAndTow, whose first phase lasts 3
      // frames, the second phase begins at index 3.
      ASSERT_EQ(w.physics().stepCount(), before + 1) << "one physics step a frame";
      steps.push_back({DriveStateHash(w), std::string(phase.what) + ": " + DriveNote(w)});
      gears.insert(w.Get<k_CamionManejo>("Truck").CurrentGear);
    }
  }
}

}  // namespace haul::testing
