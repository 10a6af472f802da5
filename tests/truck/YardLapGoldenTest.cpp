// A golden run of the truck: a lap of the practice yard on the desktop, with the W and S keys
// for the pedals and a finger on the steering wheel. The state is hashed after every physics
// step and compared step by step with golden/yard_lap.txt.
//
// Re-record only when play is meant to change (the truck's tuning, the drivetrain, the
// physics, the yard), never to make a failure pass, and say why in the commit:
//   HAUL_RECORD_GOLDEN=1 build/asan/tests/tests_truck --gtest_filter='YardLapGolden.*'
// then run the suite in both the asan and the release-tests builds against the new file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "haul/physics/RigidBody.h"
#include "level/k_LevelManager.h"
#include "support/YardDrive.h"

namespace {

using namespace haul::testing;

// Out along the yard past the crates on the left, a wide bend right round the lone crate,
// back down the far side, slowing for the corner, round onto the line of the start between the
// barrels and the parked trailer, and a stop just past where it set off.
const Phase kLap[] = {
    {"pull away", 200, Pedal::Gas},         {"first bend", 245, Pedal::Gas, 270},
    {"down the side", 65, Pedal::Gas},      {"brake for the corner", 40, Pedal::Brake},
    {"second bend", 140, Pedal::Gas, 270},  {"back by the start", 55, Pedal::Gas},
    {"brake to a stop", 120, Pedal::Brake},
};

const std::string kGolden = std::string(HAUL_TEST_FIXTURES) + "/truck/golden/yard_lap.txt";
constexpr const char* kAbout =
    "A lap of the practice yard (level_0) by YardLapGoldenTest: one line a physics step, STEP HASH.\n"
    "Recorded with HAUL_RECORD_GOLDEN=1; the notes say what the truck was doing.";
constexpr int kNoteEvery = 50;  // a second

TEST(YardLapGolden, TheLapMatchesItsRecording) {
  YardDrive first(haul::Platform::Desktop);
  const haul::Vec3 start = first.w.Object("Truck").transform().position();
  ASSERT_NO_FATAL_FAILURE(first.Run(kLap));
  // The script does what it says, so a re-recording cannot keep a lap gone wrong.
  ASSERT_FALSE(k_LevelManager::gameEnded) << "crashed: " << first.steps.back().note;
  ASSERT_EQ(first.gears, (std::set<int>{0, 1, 2})) << "up and down through every gear";
  ASSERT_LT(glm::distance(first.w.Object("Truck").transform().position(), start), 3)
      << "back by the start: " << first.steps.back().note;
  ASSERT_LT(glm::length(first.w.Get<haul::RigidBody>("Truck").velocity), 0.01f) << "stopped";

  YardDrive second(haul::Platform::Desktop);
  ASSERT_NO_FATAL_FAILURE(second.Run(kLap));
  ASSERT_TRUE(SameRun(first.steps, second.steps)) << "the same lap twice in one process";

  if (RecordedOrCompared(kGolden, kAbout, first.steps, kNoteEvery)) GTEST_SKIP() << "re-recorded " << kGolden;
}

}  // namespace
