// A golden run of the trailer: on a phone in the practice yard, the truck backs onto the
// parked trailer, hitches it with the button and tows it forward through a bend. The state is
// hashed after every physics step and compared step by step with golden/hitch_and_tow.txt.
//
// Re-record only when play is meant to change (the trailer, the hitch, the truck's tuning,
// the physics, the yard), never to make a failure pass, and say why in the commit:
//   HAUL_RECORD_GOLDEN=1 build/asan/tests/tests_trailer --gtest_filter='HitchAndTowGolden.*'
// then run the suite in both the asan and the release-tests builds against the new file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "haul/physics/RigidBody.h"
#include "level/k_LevelManager.h"
#include "support/YardDrive.h"
#include "trailer/k_EngancheCamion.h"

namespace {

using namespace haul::testing;

const std::string kGolden = std::string(HAUL_TEST_FIXTURES) + "/trailer/golden/hitch_and_tow.txt";
constexpr const char* kAbout =
    "Hitching and towing in the practice yard (level_0) by HitchAndTowGoldenTest: one line a\n"
    "physics step, STEP HASH. Recorded with HAUL_RECORD_GOLDEN=1; the notes say what the truck\n"
    "was doing.";
constexpr int kNoteEvery = 50;  // a second

// Degrees the truck faces left of +z, where it starts.
float TurnedLeft(const haul::Transform& t) {
  return glm::degrees(std::atan2(-t.forward().x, t.forward().z));
}

TEST(HitchAndTowGolden, HitchingAndTowingMatchesItsRecording) {
  YardDrive first(haul::Platform::Android);
  ASSERT_NO_FATAL_FAILURE(first.Run(kYardHitchAndTow));
  // The script does what it says, so a re-recording cannot keep a drive gone wrong.
  ASSERT_FALSE(k_LevelManager::gameEnded) << "crashed: " << first.steps.back().note;
  ASSERT_TRUE(first.w.Get<k_EngancheCamion>("Truck/Hitch").enganchado) << "hitched";
  const haul::Transform &truck = first.w.Object("Truck").transform(),
                        &trailer = first.w.Object("Acoplado/Upright").transform();
  ASSERT_NEAR(TurnedLeft(truck), 90, 10) << "a quarter turn left: " << first.steps.back().note;
  ASSERT_NEAR(TurnedLeft(trailer), TurnedLeft(truck), 5) << "the trailer towed round behind it";
  ASSERT_LT(glm::length(first.w.Get<haul::RigidBody>("Truck").velocity), 0.01f) << "stopped";

  YardDrive second(haul::Platform::Android);
  ASSERT_NO_FATAL_FAILURE(second.Run(kYardHitchAndTow));
  ASSERT_TRUE(SameRun(first.steps, second.steps)) << "the same drive twice in one process";

  if (RecordedOrCompared(kGolden, kAbout, first.steps, kNoteEvery)) GTEST_SKIP() << "re-recorded " << kGolden;
}

}  // namespace
