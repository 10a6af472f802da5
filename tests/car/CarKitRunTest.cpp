// The carkit scene played headless by the game program itself, as a player's script would:
// on the accelerator off the grid, then the wheel turned hard into the first bend, with the
// car's speed, gear and the marks its tyres left read back from the report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace haul::testing {
namespace {

nlohmann::json Report(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {HAUL_EXE,  "--headless", "--scene",  "carkit",   "--platform",
                                   "android", "--prefs",    ":memory:", "--no-ads", "--report"};
  args.insert(args.end(), extra.begin(), extra.end());
  const ChildResult run = RunProgram(args, {}, false);
  EXPECT_TRUE(run.Passed()) << run.output;
  const auto end = run.output.find_last_not_of('\n');
  const auto start = run.output.rfind('\n', end);
  return nlohmann::json::parse(run.output.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
}

std::array<float, 2> Middle(const nlohmann::json& report, const std::string& picture) {
  const auto& r = report["pictures"][picture]["rect"];
  return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
}

TEST(CarKitRun, AScriptedDriveReportsTheCarsSpeedGearAndMarks) {
  // Where the controls are, as a script finds them: from a short run's report.
  const nlohmann::json first = Report({"--frames", "3"});
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(first["car"].is_object());
  EXPECT_EQ(first["car"]["marks"], 0);
  EXPECT_EQ(first["car"]["camera"], 0);
  const auto gas = Middle(first, "CarControls/Gas");
  const auto wheel = Middle(first, "CarControls/SteeringWheel");

  // The accelerator from frame 5; at frame 170 a second finger takes the wheel at its top and
  // turns it clockwise by 250 degrees over half a second, and holds it there.
  const auto script =
      std::filesystem::temp_directory_path() / ("haul-carkit-" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(script);
    out << "5 touch 1 began " << gas[0] << " " << gas[1] << "\n";
    const float r = 110;
    out << "170 touch 2 began " << wheel[0] << " " << wheel[1] + r << "\n";
    for (int k = 1; k <= 30; ++k) {
      const float a = 250.0f * static_cast<float>(k) / 30 * 3.14159265f / 180;
      out << 170 + k << " touch 2 moved " << wheel[0] + r * std::sin(a) << " " << wheel[1] + r * std::cos(a)
          << "\n";
    }
    out << "330 touch 1 ended " << gas[0] << " " << gas[1] << "\n";
  }
  const nlohmann::json drive = Report({"--input", script.string(), "--frames", "320"});
  std::filesystem::remove(script);
  ASSERT_TRUE(drive["car"].is_object()) << drive.dump();
  const auto& car = drive["car"];
  EXPECT_GT(car["speed"].get<double>(), 15) << car.dump();
  EXPECT_EQ(car["forward"], 1);
  EXPECT_GE(car["gear"].get<int>(), 0);
  EXPECT_GT(car["wheelAngle"].get<double>(), 200) << "the wheel held turned";
  EXPECT_GT(car["steerWheelAngle"].get<double>(), 50) << "and the cabin's wheel after it";
  EXPECT_GT(car["marks"].get<int>(), 20) << "the tyres slid in the bend and marked the track";
  // The marks are objects of the report too, each where a tyre was.
  int marks = 0;
  for (const auto& [path, object] : drive["objects"].items())
    if (path.rfind("Mark", 0) == 0) ++marks;
  EXPECT_EQ(marks, car["marks"].get<int>());
  // It turned right off the straight: toward +x.
  EXPECT_GT(car["position"][0].get<double>(), first["car"]["position"][0].get<double>() + 2);
}

}  // namespace
}  // namespace haul::testing
