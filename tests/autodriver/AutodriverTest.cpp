// The automatic driver on the practice yard: it wins through the phone's controls, what it
// writes replays to the same win, its touches are ones a person could make, and reversing
// with the trailer it keeps the trailer on the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Autodriver.h"
#include "Hands.h"
#include "PathFollower.h"
#include "RigState.h"
#include "Route.h"
#include "SolutionRun.h"
#include "app/Game.h"

namespace {

using autodriver::Route;

Route Parse(const std::string& text) {
  std::string error;
  auto r = autodriver::ParseRoute(text, "test.route.json", error);
  EXPECT_TRUE(r) << error;
  return r.value_or(Route{});
}

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
}

const char* kYardWin = R"({ "scene": "level_0", "legs": [
  { "do": "hitch" },
  { "do": "forward", "path": [[0, -1.6], [0, 86]], "speed": 6 } ] })";

TEST(AutodriverTest, WinsTheYardAndItsScriptReplaysToTheSameWin) {
  const auto out = TempFile("yard-solution");
  std::ostringstream log;
  const auto drive = autodriver::Drive(Parse(kYardWin), "level_0", "", out.string(), false, log);
  ASSERT_EQ(drive.failure, "");
  EXPECT_GE(drive.stars, 1);
  EXPECT_GT(drive.seconds, 10);
  const auto replay = autodriver::Replay("level_0", "", out.string());
  EXPECT_EQ(replay.failure, "");
  EXPECT_EQ(replay.stars, drive.stars);
  EXPECT_NEAR(replay.seconds, drive.seconds, 1e-6);

  // What a person could do: every finger but the wheel's lands and lifts at most five times
  // in any second, and the wheel's finger lands once and then only drags, a few pixels a frame.
  std::ifstream in(out);
  std::string line;
  std::map<int, std::vector<long long>> landings;
  int wheelLandings = 0;
  double longestDrag = 0;
  std::map<int, std::pair<double, double>> at;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    long long frame;
    std::string kind, phase;
    int id;
    double x, y;
    if (!(s >> frame >> kind) || kind != "touch" || !(s >> id >> phase >> x >> y)) continue;
    if (phase == "began" || phase == "ended") landings[id].push_back(frame);
    if (id == 3 && phase == "began") ++wheelLandings;
    if (id == 3 && phase == "moved")
      longestDrag = std::max(longestDrag, std::hypot(x - at[id].first, y - at[id].second));
    at[id] = {x, y};
  }
  std::filesystem::remove(out);
  EXPECT_EQ(wheelLandings, 1);
  EXPECT_LT(longestDrag, 20);
  for (const auto& [id, frames] : landings) {
    if (id == 3) continue;
    for (std::size_t i = 0; i + 5 < frames.size(); ++i)
      EXPECT_GE(frames[i + 5] - frames[i], 60) << "finger " << id << " from frame " << frames[i];
  }
}

// A drive on a wider screen presses the controls where that screen lays them out: its script
// wins there as the drive did, and on the default screen the same touches miss.
TEST(AutodriverTest, ADriveOnAnotherScreenReplaysOnThatScreen) {
  const auto out = TempFile("yard-solution-wide");
  std::ostringstream log;
  const autodriver::Screen wide{2400, 1080};
  const auto drive = autodriver::Drive(Parse(kYardWin), "level_0", "", out.string(), false, log, wide);
  ASSERT_EQ(drive.failure, "");
  const auto replay = autodriver::Replay("level_0", "", out.string(), wide);
  EXPECT_EQ(replay.failure, "");
  EXPECT_NEAR(replay.seconds, drive.seconds, 1e-6);
  EXPECT_NE(autodriver::Replay("level_0", "", out.string()).failure, "");
  std::filesystem::remove(out);
}

// Reversing with the trailer: out along the yard, then back through a bend; the trailer's
// axles keep to the path within half a metre and nothing is hit.
TEST(AutodriverTest, ReversingHitchedKeepsTheTrailerOnThePath) {
  const Route route = Parse(R"({ "scene": "level_0", "legs": [
    { "do": "hitch" },
    { "do": "forward", "path": [[0, -1.6], [0, 48]], "speed": 6 },
    { "do": "reverse", "path": [[0, 42], [0, 34], [-3, 26], [-3, 12]], "speed": 2.5 } ] })");
  haul::Options o;
  o.headless = true;
  o.scene = "level_0";
  o.platform = haul::Platform::Android;
  o.prefsPath = ":memory:";
  o.frames = 60 * 80;
  o.framesGiven = true;
  haul::Game game(o);
  std::ostringstream err;
  ASSERT_TRUE(game.Start(err)) << err.str();
  autodriver::Autodriver driver(route);
  autodriver::Hands hands;
  autodriver::PathFollower reversePath(route.legs[2].path);
  float worst = 0;
  std::string ended;
  std::ostringstream report;
  game.RunHeadless(report, err,
                   [&](long long frame, haul::Engine& engine, const haul::Game::EventSink& feed) {
                     std::string missing;
                     const auto rig = autodriver::ReadRig(engine, missing);
                     if (!rig || rig->ended || driver.finished() || !driver.failure().empty()) {
                       if (rig && rig->ended) ended = rig->reason;
                       return false;
                     }
                     const auto wants = driver.Decide(frame, *rig);
                     if (driver.leg() == 2 && rig->hitched && rig->speed < -0.5f) {
                       reversePath.Update(rig->trailerAxle);
                       if (reversePath.progress() > 0.5f && reversePath.remaining() > 0.5f)
                         worst = std::max(worst, std::abs(reversePath.offset()));
                     }
                     hands.Act(frame, *rig, wants, feed);
                     return true;
                   });
  EXPECT_EQ(driver.failure(), "");
  EXPECT_EQ(ended, "");
  EXPECT_TRUE(driver.finished());
  EXPECT_GT(reversePath.progress(), 25);
  EXPECT_LT(worst, 0.5f);
}

TEST(AutodriverTest, RoutesThatCannotBeDrivenAreRefused) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c : {
           Case{"[]", "a list of \"legs\""},
           Case{R"({"legs": []})", "a list of \"legs\""},
           Case{R"({"legs": [{"do": "fly"}]})", "leg 0: unknown \"do\""},
           Case{R"({"legs": [{"do": "forward", "path": [[0, 0]]}]})", "leg 0: a drive needs a path"},
           Case{R"({"legs": [{"do": "hitch"}, {"do": "reverse", "path": [[0, 0], [0]]}]})", "leg 1, point 1"},
           Case{R"({"legs": [{"do": "forward", "path": [[0, 0], [0, 5]], "speed": -2}]})",
                "\"speed\" must be"},
           Case{R"({"legs": [{"do": "wait", "seconds": 1e9}]})", "\"seconds\" must be"},
           Case{"{\"legs\": [", "not JSON"},
       }) {
    std::string error;
    EXPECT_FALSE(autodriver::ParseRoute(c.text, "r.json", error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.rfind("r.json", 0), 0u) << error;
  }
}

TEST(AutodriverTest, PathProgressOnlyGoesForwardAndCountsOvershoot) {
  autodriver::PathFollower p({{0, 0}, {0, 10}, {10, 10}});
  p.Update({0.5f, 4});
  EXPECT_NEAR(p.progress(), 4, 1e-4);
  EXPECT_NEAR(p.offset(), 0.5f, 1e-4);  // right of the way it goes
  p.Update({0, 1});                     // a point behind does not take progress back
  EXPECT_NEAR(p.progress(), 4, 1e-4);
  for (float z = 5; z <= 10; z += 1) p.Update({0, z});
  for (float x = 1; x <= 13; x += 1) p.Update({x, 10.2f});  // on past the end, along the last segment
  EXPECT_NEAR(p.progress(), 23, 1e-3);
  EXPECT_NEAR(p.remaining(), -3, 1e-3);
  const haul::Vec2 a = p.Ahead(2);
  EXPECT_NEAR(a.x, 15, 1e-3);
  EXPECT_NEAR(a.y, 10, 1e-3);
}

}  // namespace
