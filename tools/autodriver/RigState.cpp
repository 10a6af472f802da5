/*
 * Looks up the scene's objects by their paths and copies their state into one plain RigState, so
 * that the driver and the hands need not touch the engine's objects themselves. Drive calls
 * ReadRig at the start of each frame's turn and passes the result first to the driver and then to
 * Hands::Act. Nothing is kept between calls, so each snapshot is built afresh. World positions are
 * flattened to the ground here, while the controls stay in screen pixels.
 */
#include "RigState.h"

#include <algorithm>

#include "PathFollower.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/ScreenPicture.h"
#include "level/k_LevelManager.h"
#include "trailer/k_EngancheCamion.h"
#include "truck/k_PalancaCambios.h"
#include "truck/t_kontrolmobile.h"

namespace autodriver {

namespace {

// Height is dropped and world z becomes the vector's y, so a ground point's `y` means z wherever a
// RigState is used.
haul::Vec2 Ground(haul::Vec3 p) {
  return {p.x, p.z};
}

// The trailer's wheels stand in two rows; the pair of axles turns about their middle.
constexpr const char* kTrailerWheels[] = {"Acoplado/Upright/TyreFrontLeft", "Acoplado/Upright/TyreFrontRight",
                                          "Acoplado/Upright/TyreBackLeft", "Acoplado/Upright/TyreBackRight"};

// A missing object or picture gives the default spot, whose `shown` is false, and Hands::Act makes
// no lever or hitch tap on such a spot. A hidden control still gets its centre and size.
ControlSpot Spot(haul::Engine& engine, const char* path) {
  ControlSpot spot;
  haul::SceneObject* o = engine.FindObject(path);
  if (!o) return spot;
  auto* picture = o->GetComponent<haul::ScreenPicture>();
  if (!picture) return spot;
  const haul::Rect r = picture->ScreenRect();
  spot.centre = {r.x + r.width / 2, r.y + r.height / 2};
  spot.size = std::min(r.width, r.height);
  spot.shown = o->activeInHierarchy() && picture->enabled();
  return spot;
}

}  // namespace

std::optional<RigState> ReadRig(haul::Engine& engine, std::string& missing) {
  haul::SceneObject* truck = engine.FindObject("Truck");
  haul::SceneObject* hitchObject = engine.FindObject("Truck/Hitch");
  haul::SceneObject* upright = engine.FindObject("Acoplado/Upright");
  haul::SceneObject* kingpin = engine.FindObject("Acoplado/Upright/Kingpin");
  haul::SceneObject* wheelObject = engine.FindObject("GUIGameControls/lastik");
  haul::SceneObject* leverObject = engine.FindObject("GUIGameControls/kol");
  haul::SceneObject* managerObject = engine.FindObject("LevelManager");
  const std::pair<const char*, haul::SceneObject*> needed[] = {{"Truck", truck},
                                                               {"Truck/Hitch", hitchObject},
                                                               {"Acoplado/Upright", upright},
                                                               {"Acoplado/Upright/Kingpin", kingpin},
                                                               {"GUIGameControls/lastik", wheelObject},
                                                               {"GUIGameControls/kol", leverObject},
                                                               {"LevelManager", managerObject}};
  // The first absent path in the table's order is the one reported, even when several are absent.
  for (const auto& [name, o] : needed) {
    if (!o) {
      missing = name;
      return std::nullopt;
    }
  }
  auto* body = truck->GetComponent<haul::RigidBody>();
  auto* hitch = hitchObject->GetComponent<k_EngancheCamion>();
  auto* wheel = wheelObject->GetComponent<t_kontrolmobile>();
  auto* lever = leverObject->GetComponent<k_PalancaCambios>();
  auto* manager = managerObject->GetComponent<k_LevelManager>();
  // All five pointers are dereferenced below, so one absent component ends the reading here.
  if (!body || !hitch || !wheel || !lever || !manager) {
    missing = "the truck's body, the coupling, the wheel, the lever or the level manager";
    return std::nullopt;
  }

  RigState s;
  const haul::Transform& t = truck->transform();
  s.rearAxle = Ground(hitchObject->transform().position());
  const haul::Vec3 f = t.forward();
  s.yaw = Yaw({f.x, f.z});
  // The dot product with the heading leaves out sideways sliding: facing (0, 0, 1) with velocity
  // (1, 0, -2) gives -2, which is reversing.
  s.speed = body->velocity.x * f.x + body->velocity.y * f.y + body->velocity.z * f.z;
  s.kingpin = Ground(kingpin->transform().position());
  haul::Vec2 axle(0, 0);
  int wheels = 0;
  for (const char* path : kTrailerWheels) {
    if (haul::SceneObject* w = engine.FindObject(path)) {
      axle += Ground(w->transform().position());
      ++wheels;
    }
  }
  const haul::Vec3 tf = upright->transform().forward();
  s.trailerYaw = Yaw({tf.x, tf.z});
  // The mean covers just the wheels that were found. With none, the axle is put 6.4 behind the
  // kingpin along the trailer's heading: a kingpin at (0, 10) facing +z gives (0, 3.6).
  s.trailerAxle =
      wheels ? axle * (1.0f / static_cast<float>(wheels)) : s.kingpin - haul::Vec2(tf.x, tf.z) * 6.4f;
  s.hitchOffered = hitch->permitirEnganchar && !hitch->enganchado;
  s.hitched = hitch->enganchado;
  s.reverse = lever->palancaReversa;
  s.ended = manager->outcome() != k_LevelManager::Outcome::Driving;
  s.won = manager->outcome() == k_LevelManager::Outcome::Won;
  s.reason = manager->endReason();
  s.wheelAngle = wheel->angle;
  s.wheelHeld = wheel->wheelBeingHeld;
  s.wheelCentre = wheel->wheelCenter;
  s.wheelRadius = wheel->wheelPosition.width / 2;
  // The pedals and the hitch button are not in the table of needed objects, so their absence gives
  // a hidden spot and not a failed reading.
  s.gas = Spot(engine, "GUIGameControls/gaz");
  s.brake = Spot(engine, "GUIGameControls/fren");
  s.lever = Spot(engine, "GUIGameControls/kol");
  s.hitch = Spot(engine, "GUIGameControls/enganche");
  s.screenHeight = engine.screenHeight();
  return s;
}

}  // namespace autodriver
