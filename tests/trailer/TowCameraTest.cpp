// The practice yard's follow camera through a hitch and a tow: on a phone the truck backs
// onto the trailer, hitches, tows it out through a bend, stops and backs it up round a turn.
// The view never jumps, not even at the hitch, and from the hitch on the truck, the trailer
// and the ground the rig is about to cover stay in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "haul/physics/RigidBody.h"
#include "haul/render/Camera.h"
#include "haul/render/DrawnBounds.h"
#include "level/k_LevelManager.h"
#include "support/DrivingScreen.h"
#include "support/ScriptedDriver.h"
#include "support/TestWorld.h"
#include "support/YardDrive.h"
#include "trailer/k_EngancheCamion.h"

namespace {

using namespace haul::testing;
using haul::Vec3;

// The yard's hitch-and-tow drive, then back up and round a turn with the trailer.
const Phase kOnwards[] = {
    {"into reverse", 5, Pedal::None, kHandsOff, Tap::Lever},
    {"back up", 150, Pedal::Gas},
    {"back round a turn", 150, Pedal::Gas, 120},
    {"stop", 100, Pedal::Brake},
};

TEST(TowCameraTest, TheViewKeepsTheRigAndWhereItGoesWithoutAJump) {
  TestWorld w;
  w.Load("level_0");
  ScriptedDriver hands(haul::Platform::Android, w.Get<t_kontrolmobile>("GUIGameControls/lastik"));
  const haul::Camera& camera = w.Get<haul::Camera>("Main Camera");
  const haul::Transform& eye = w.Object("Main Camera").transform();
  const haul::Transform &truck = w.Object("Truck").transform(), &trailer = w.Object("Acoplado").transform();
  const auto& coupling = w.Get<k_EngancheCamion>("Truck/Hitch");
  const auto& trailerBody = w.Get<haul::RigidBody>("Acoplado");
  const int width = w.input.screenWidth, height = w.input.screenHeight;
  const float wide = static_cast<float>(width), high = static_cast<float>(height);
  // Inside the picture and clear of its edges by a twentieth, in front of the camera.
  const auto inPicture = [&](Vec3 p) {
    const Vec3 s = camera.WorldToScreenPoint(p, width, height);
    return s.z > 0 && s.x > wide * 0.05f && s.x < wide * 0.95f && s.y > high * 0.05f && s.y < high * 0.95f;
  };

  // The level opens and the camera snaps into place; from then on it only eases.
  w.Run(1, yard::Phone({}), YardDrive::kFrameTime);
  Vec3 lastOffset = eye.position() - truck.position();
  haul::Quat lastTurn = eye.rotation();
  float fastest = 0, sharpest = 0;
  std::string fastestAt, sharpestAt;
  int towedFrames = 0;
  for (const std::span<const Phase> part :
       {std::span<const Phase>(kYardHitchAndTow), std::span<const Phase>(kOnwards)})
    for (const Phase& phase : part) {
      for (int frame = 0; frame < phase.frames; ++frame) {
        w.Run(1, hands.Next(phase, frame), YardDrive::kFrameTime);
        const std::string at =
            std::string(phase.what) + ", frame " + std::to_string(frame) + ": " + DriveNote(w);
        ASSERT_FALSE(k_LevelManager::gameEnded) << at;

        // Relative to the truck: the camera swings after a turn, but never leaps.
        const Vec3 offset = eye.position() - truck.position();
        if (const float moved = glm::distance(offset, lastOffset); moved > fastest)
          fastest = moved, fastestAt = at;
        if (const float turned = glm::degrees(glm::angle(glm::inverse(lastTurn) * eye.rotation()));
            turned > sharpest)
          sharpest = turned, sharpestAt = at;
        lastOffset = offset;
        lastTurn = eye.rotation();

        if (!coupling.enganchado) continue;
        ++towedFrames;
        for (const Vec3& p : haul::DrawnBounds::Of(truck.object()).WorldCorners(truck))
          ASSERT_TRUE(inPicture(p)) << "the truck, " << at;
        // The trailer, and where it is in a second at its present speed.
        for (const Vec3& p : haul::DrawnBounds::Of(trailer.object()).WorldCorners(trailer)) {
          ASSERT_TRUE(inPicture(p)) << "the trailer, " << at;
          ASSERT_TRUE(inPicture(p + trailerBody.velocity)) << "where the trailer goes, " << at;
        }
      }
    }
  EXPECT_GT(towedFrames, 1000) << "the drive towed the trailer";
  EXPECT_LT(fastest, 0.5f) << "metres the camera moved against the truck in one frame, " << fastestAt;
  EXPECT_LT(sharpest, 3.0f) << "degrees the camera turned in one frame, " << sharpestAt;
}

}  // namespace
