// Every shipped level's recorded solution replays to the win its header records; the replay's
// own checks are proven on a fixture level and on runs and headers made to be wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "levels/FixtureAssets.h"
#include "levels/SolutionReplay.h"
#include "support/TestWorld.h"
#include "support/WrittenAssets.h"

namespace haul::testing {
namespace {

// The shipped levels, or one empty name standing for none, which the test skips.
std::vector<std::string> ShippedLevelsOrNone() {
  std::vector<std::string> levels = LevelsToReplay(TestWorld::DefaultAssets());
  if (levels.empty()) levels.push_back("");
  return levels;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, ItsSolutionReplaysToTheRecordedWin) {
  if (GetParam().empty())
    GTEST_SKIP() << "no levels shipped yet: assets/scenes has no level_N.json with N >= 1";
  EXPECT_TRUE(ReplaysToItsWin(TestWorld::DefaultAssets(), GetParam()));
}

std::string TestName(const ::testing::TestParamInfo<std::string>& level) {
  return level.param.empty() ? std::string("none") : level.param;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, ::testing::ValuesIn(ShippedLevelsOrNone()), TestName);

// A copy of the practice yard as level 1, with a drive recorded into its goal bay: found as
// a level of its folder, and replayed to the win its header says.
TEST(LevelSolutions, AFixtureLevelIsFoundAndReplaysToItsRecordedWin) {
  const FixtureAssets assets(std::string(HAUL_TEST_FIXTURES) + "/levels/fixtures");
  EXPECT_EQ(LevelsToReplay(assets.root()), std::vector<std::string>{"level_1"});
  EXPECT_TRUE(ReplaysToItsWin(assets.root(), "level_1"));
}

// The levels of a folder are every level_N, N >= 1, with a scene or a solution; one without
// the other fails before anything is replayed, and so does a header that names another level.
TEST(LevelSolutions, ALevelMissingItsSceneOrItsSolutionOrNamedWronglyFails) {
  const WrittenAssets assets;
  const std::filesystem::path root = assets.root();
  std::filesystem::create_directories(root / "solutions");
  for (const char* scene : {"level_0", "level_2", "level_01", "level_10", "loading"})
    std::ofstream(root / "scenes" / (std::string(scene) + ".json")) << "{}";
  for (const char* level : {"level_3", "level_10"})
    std::ofstream(root / "solutions" / (std::string(level) + ".txt"))
        << "# solution for level_2\n# won 3 stars in 1.00 s\n0 key W down\n";
  EXPECT_EQ(LevelsToReplay(assets.root()), (std::vector<std::string>{"level_2", "level_3", "level_10"}));

  const struct {
    const char* level;
    const char* message;
  } cases[] = {
      {"level_2", "level_2.txt: the level has no solution file"},
      {"level_3", "level_3.txt: a solution for a level with no scene"},
      {"level_10", "level_10.txt:1: the header says it is the solution for level_2, not level_10"},
  };
  for (const auto& c : cases) {
    const auto result = ReplaysToItsWin(assets.root(), c.level);
    EXPECT_FALSE(result) << c.level;
    EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
  }
}

TEST(LevelSolutions, AMissingOrMalformedHeaderIsRefusedWithFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 key W down\n",
       "s.txt:1: the header (the comment lines before the first event) has no \"# solution for"},
      {"# solution for level_2\n# recorded by hand\n5 key W down\n",
       "s.txt:1: the header (the comment lines "
       "before the first event) has no \"# won"},
      {"# solution for level_2\n0 key W down\n# won 3 stars in 1.00 s\n", "s.txt:1: the header"},
      {"# solution for level two\n# won 3 stars in 1.00 s\n", "s.txt:1: expected \"# solution for level_N\""},
      {"# solution for level_2\n# won three stars in 4.00 s\n",
       "s.txt:2: expected \"# won N stars in SECONDS s\""},
      {"# solution for level_2\n\n# won 3 stars in 41.2 s\n",
       "s.txt:3: expected \"# won N stars in SECONDS s\""},
      {"# solution for level_2\n# won 4 stars in 41.20 s\n", "s.txt:2: a win gives 1 to 3 stars, not 4"},
      {"# solution for level_2\n# won 0 stars in 41.20 s\n", "s.txt:2: a win gives 1 to 3 stars, not 0"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSolutionHeader(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\ngot: " << error;
  }

  std::string error;
  const auto header = ParseSolutionHeader(
      "# solution for level_7\r\n# by the driver\r\n# won 1 star in 41.23 s \r\n0 key W down\r\n", "s.txt",
      error);
  ASSERT_TRUE(header) << error;
  EXPECT_EQ(header->level, "level_7");
  EXPECT_EQ(header->stars, 1);
  EXPECT_DOUBLE_EQ(header->seconds, 41.23);
}

// What a replay is held to, on reports made to differ from the header one way each.
TEST(LevelSolutions, ARunUnlikeItsHeaderSaysWhatEndedItAndWhereTheRigWas) {
  const SolutionHeader header{"level_2", 3, 41.23};
  const auto recorded = [] {
    LevelRun run;
    run.report = {
        {"level", {{"outcome", "won"}, {"reason", ""}, {"stars", 3}, {"seconds", 41.234}, {"endings", 1}}},
        {"objects",
         {{"Truck", {{"active", true}, {"position", {1.5, 0.25, 80}}}},
          {"Acoplado", {{"active", true}, {"position", {1, 0.5, 71.25}}}}}}};
    return run;
  };
  const struct {
    const char* what;
    std::function<void(LevelRun&)> change;
    const char* message;  // null: the run is as recorded
  } cases[] = {
      {"as recorded", [](LevelRun&) {}, nullptr},
      {"within a hundredth", [](LevelRun& r) { r.report["level"]["seconds"] = 41.2205; }, nullptr},
      {"lost",
       [](LevelRun& r) {
         r.report["level"]["outcome"] = "lost";
         r.report["level"]["reason"] = "Crashed !";
         r.report["level"]["seconds"] = 12.5;
       },
       "level_2: lost (\"Crashed !\") after 12.50 s instead of a win; the truck was at (1.50, 0.25, 80.00), "
       "the trailer at (1.00, 0.50, 71.25)"},
      {"still driving", [](LevelRun& r) { r.report["level"]["outcome"] = "driving"; },
       "level_2: not ended after 41.23 s: the script ran out before a win"},
      {"other stars", [](LevelRun& r) { r.report["level"]["stars"] = 2; },
       "level_2: won 2 stars, the header says 3"},
      {"later", [](LevelRun& r) { r.report["level"]["seconds"] = 41.25; },
       "level_2: won in 41.25 s, the header says 41.23 s"},
      {"ended again", [](LevelRun& r) { r.report["level"]["endings"] = 2; },
       "level_2: ended 2 times: something ended it again after the win"},
      {"no level", [](LevelRun& r) { r.report["level"] = nullptr; }, "the report has no level section"},
      {"no report", [](LevelRun& r) { r.report = nlohmann::json::value_t::discarded; }, "no report"},
      {"refused", [](LevelRun& r) { r.code = 2, r.err = "haul: no such scene\n"; },
       "the program stopped with code 2: haul: no such scene"},
  };
  for (const auto& c : cases) {
    LevelRun run = recorded();
    c.change(run);
    const auto result = WonAsRecorded(header, run);
    if (!c.message) {
      EXPECT_TRUE(result) << c.what;
      continue;
    }
    EXPECT_FALSE(result) << c.what;
    EXPECT_EQ(std::string(result.message()).rfind(c.message, 0), 0u)
        << c.what << "\ngot: " << result.message();
  }
}

}  // namespace
}  // namespace haul::testing
