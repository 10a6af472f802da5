// The level checker: the practice yard made a level passes, and each way of breaking it is
// refused with its one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameServices.h"
#include "levelcheck/Fences.h"
#include "levelcheck/LevelCheck.h"
#include "levels/FixtureAssets.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"
#include "support/WrittenAssets.h"

namespace haul::testing {
namespace {

// The yard as level 1, the fixture the replays play too.
std::string YardLevel() {
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/levels/fixtures/scenes/level_1.json",
                   std::ios::binary);
  // ASSERT_TRUE needs a void function, so a fixture that can't be opened is recorded as a failure
  // here and the caller goes on with an empty string.
  EXPECT_TRUE(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A data folder with the game's prefabs and the scenes a test writes.
class LevelChecks : public ::testing::Test {
 protected:
  // Only the .json prefabs are taken over. No shipped scene comes along, so a test sees just the
  // scenes it writes itself.
  LevelChecks() {
    for (const auto& prefab : std::filesystem::directory_iterator(TestWorld::DefaultAssets() + "/prefabs"))
      if (prefab.path().extension() == ".json")
        assets.Prefab(prefab.path().stem().string(),
                      AssetText("prefabs/" + prefab.path().filename().string()));
  }

  // The checker's lines for `scene` written as level_5.
  std::vector<std::string> Lines(const std::string& scene) {
    // Every call uses the name level_5, so the scene has to be written before the services are
    // built, and each call builds its own services rather than keep any from the case before.
    assets.Scene("level_5", scene);
    GameServices services({.assets = assets.root(), .prefs = ":memory:", .echoLog = false, .ads = false});
    std::vector<std::string> lines;
    for (const auto& p : levelcheck::LevelCheck(services).Check("level_5"))
      lines.push_back(levelcheck::LevelCheck::Line("level_5", p));
    return lines;
  }

  // GoogleTest makes a new fixture object for each test, so the scenes one test writes are not
  // among those of the next.
  WrittenAssets assets;
};

// The baseline for the test below: as the unedited yard gives no line at all, a line there comes
// from the edit and not from the yard.
TEST_F(LevelChecks, ThePracticeYardMadeALevelPasses) {
  EXPECT_EQ(Lines(YardLevel()), std::vector<std::string>{});
}

// Each case changes one thing in the yard's text and expects exactly one line back, so a check
// that sets off a second one fails too. The search strings repeat the fixture's text down to its
// spaces and line breaks, so a new layout of level_1.json has to be followed here.
TEST_F(LevelChecks, EachBreakOfTheYardIsOneLine) {
  const std::string yard = YardLevel();
  // This text serves both ways: cases search for it to remove the goal or strip its manager, and
  // the two-goals case inserts it into a new object. It has to match the fixture's spelling
  // exactly.
  const std::string goal = R"({ "type": "finish", "levelManager": "LevelManager" })";
  const std::string zone = R"({ "type": "yasak", "levelManager": "LevelManager" })";
  // The star cases sit just past the edge of their rule. With 90 s on the clock, 90 for three
  // stars fails because the last comparison is strict, and 61 for two stars is one above the 60
  // for three. A clock of 0 is below the yard's star times of 30 and 60 as well, yet only the
  // clock's own line is expected.
  const struct {
    const char* what;
    std::string scene;
    std::string line;
  } cases[] = {
      {"no goal", Edited(yard, ",\n            " + goal, ""),
       "level_5: finish: missing: no active goal (finish behaviour) in the scene"},
      {"the goal switched off", Edited(yard, R"("name": "Goal",)", R"("name": "Goal", "active": false,)"),
       "level_5: finish: missing: no active goal (finish behaviour) in the scene"},
      {"two goals",
       Edited(yard, R"("name": "Goal", )",
              R"("name": "Goal2", "components": [{ "type": "BoxCollider", "isTrigger": true }, )" + goal +
                  R"(] }, { "name": "Goal", )"),
       "level_5: GoalBay/Goal: a second active goal (finish); a level has exactly one"},
      {"a goal that is not a trigger",
       Edited(yard, R"("isTrigger": true, "size": [6, 2.9, 15])", R"("size": [6, 2.9, 15])"),
       "level_5: GoalBay/Goal: no trigger collider on the goal's object: the goal is never entered"},
      {"an unset reference", Edited(yard, R"("TimerLabel": "Timer/TimerLabel",)", ""),
       "level_5: LevelManager: k_LevelManager.TimerLabel is not set"},
      {"the goal's manager unset", Edited(yard, goal, R"({ "type": "finish" })"),
       "level_5: GoalBay/Goal: finish.levelManager is not set"},
      {"a yasak without its behaviour", Edited(yard, ",\n        " + zone, ""),
       "level_5: yasak: no yasak behaviour: a zone of this name forbids nothing"},
      {"a yasak that is solid",
       Edited(yard, R"("isTrigger": true, "center": [0, 1.55, 0])", R"("center": [0, 1.55, 0])"),
       "level_5: yasak: no trigger collider: the zone is never entered"},
      {"no time on the clock", Edited(yard, R"("time": 90,)", R"("time": 0,)"),
       "level_5: LevelManager: k_LevelManager.time is 0: the clock must start above 0"},
      {"three stars beyond the clock", Edited(yard, R"("timeFor3Stars": 60,)", R"("timeFor3Stars": 90,)"),
       "level_5: LevelManager: k_LevelManager star times must keep 0 <= timeFor2Stars <= timeFor3Stars < "
       "time, "
       "but are 30, 90 and 90"},
      {"two stars above three", Edited(yard, R"("timeFor2Stars": 30,)", R"("timeFor2Stars": 61,)"),
       "level_5: LevelManager: k_LevelManager star times must keep 0 <= timeFor2Stars <= timeFor3Stars < "
       "time, "
       "but are 61, 60 and 90"},
      {"the manager untagged", Edited(yard, R"("tag": "LevelManager",)", R"("tag": "Manager",)"),
       "level_5: LevelManager: tag is \"Manager\", not \"LevelManager\": the trailer finds the manager by "
       "it"},
      {"no ground", Edited(yard, R"("name": "Terrain")", R"("name": "Ground")"),
       "level_5: Terrain: missing: no object of this name with a solid collider, where a dropped load lands"},
      {"no fence",
       Edited(
           yard,
           R"({ "type": "FenceLine", "points": [[-18, -20], [18, -20], [18, 104], [-18, 104]], "style": "fence" })",
           ""),
       "level_5: FenceLine: missing: no fence line keeps the rig in the level"},
      {"a fence left open", Edited(yard, R"("style": "fence")", R"("style": "fence", "closed": false)"),
       "level_5: FenceLine: no closed fence line: the rig finds the way out at an open end"},
      {"a fence short of the goal", Edited(yard, "[18, 104], [-18, 104]", "[18, 70], [-18, 70]"),
       "level_5: Boundary: no closed fence line has the truck, the trailer and the goal inside it; outside "
       "this "
       "one: the goal at (0.0, 84.5)"},
      {"a scene the loader refuses", Edited(yard, R"("time": 90,)", R"("time": -1,)"),
       "level_5: (scene): scene refused: "},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = Lines(c.scene);
    // The checks below read lines[0], which does not exist when a break goes unnoticed. ASSERT
    // leaves the whole test, so the cases after a wrong count are not run.
    ASSERT_EQ(lines.size(), 1u) << c.what << ":\n" << ::testing::PrintToString(lines);
    // The loader's own line goes on with where the file is.
    if (c.line.ends_with(": ")) {
      // Compares only the beginning. An expected line that ends in a colon and a space marks
      // itself as such a prefix; the others must match in full.
      EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line) << c.what;
    } else {
      EXPECT_EQ(lines[0], c.line) << c.what;
    }
  }
}

// A segment the game built no solid collider for is a gap, however closed the line.
TEST(LevelFences, ASegmentWithoutItsColliderIsAGap) {
  // Declared before the world so that it is destroyed after it: the linked folder is there for as
  // long as the world may read from it.
  const FixtureAssets fixture(std::string(HAUL_TEST_FIXTURES) + "/levels/fixtures");
  TestWorld w(fixture.root());
  w.Load("level_1");
  levelcheck::LevelProblems problems;
  levelcheck::CheckFences(w.engine().roots(), problems);
  // The same problems object is passed to both checks. It has to be empty here, or the comparison
  // at the end would also hold what this first pass found.
  EXPECT_EQ(problems.found(), std::vector<levelcheck::Problem>{});

  std::vector<SceneObject*> parts;
  for (const auto& c : w.Object("Boundary").children())
    if (c->name() == "Fence") parts.push_back(c.get());
  // Four corner points in a closed line make four segments, the last one leading back to the first
  // corner. ASSERT also guards the access to parts[1] below.
  ASSERT_EQ(parts.size(), 4u) << "one a segment";
  // Segments count from 0, so number 1 runs from the second corner, (18, -20), to the third, (18,
  // 104). The fence line's own data stays closed; only the built part is switched off, which shows
  // that the check looks at the colliders and not just at the points.
  parts[1]->SetActive(false);
  levelcheck::CheckFences(w.engine().roots(), problems);
  EXPECT_EQ(problems.found(),
            (std::vector<levelcheck::Problem>{
                {"Boundary",
                 "segment 1 from (18.0, -20.0) to (18.0, 104.0) has no solid collider: the rig drives "
                 "through it"}}));
}

// The program over a folder: by default every level_N (N >= 1), one line a problem, a count,
// and the exit code says whether there was any.
TEST_F(LevelChecks, TheProgramPrintsALineAProblemAndExitsOneWhenThereIsAny) {
  const std::string yard = YardLevel();
  // A valid scene that the default run must pass over: with level_0, level_1 and level_2 in the
  // folder, the first case still counts 2 scenes. Named on the command line, level_0 is checked
  // like any other.
  assets.Scene("level_0", yard);
  assets.Scene("level_1", yard);
  assets.Scene("level_2", Edited(yard, R"("time": 90,)", R"("time": 0,)"));
  // The folder exists but has no scenes folder in it. That counts as nothing to check, with exit
  // code 0, unlike the folder that does not exist, which gives 2.
  const std::string empty = assets.root() + "/empty";
  std::filesystem::create_directories(empty);
  // The exit codes keep two kinds of failure apart: 1 says a scene has a problem, a refused scene
  // name included, and 2 says the arguments could not be used, as with a missing folder or an
  // unknown option.
  const struct {
    std::vector<std::string> args;
    int code;
    std::string output;
  } cases[] = {
      {{"--assets", assets.root()},
       1,
       "level_2: LevelManager: k_LevelManager.time is 0: the clock must start above 0\n"
       "haul_levelcheck: 1 problem in 2 scenes\n"},
      {{"--assets", assets.root(), "level_1", "level_0"},
       0,
       "haul_levelcheck: 2 scenes checked, no problems\n"},
      {{"--assets", empty},
       0,
       "haul_levelcheck: no levels in \"" + empty + "/scenes\" (level_N.json, N >= 1): nothing to check\n"},
      {{"--assets", assets.root(), "../level_1"},
       1,
       "\"../level_1\": (scene): not a scene name: letters, digits, '_', '-', '.' and spaces only\n"
       "haul_levelcheck: 1 problem in 1 scene\n"},
      {{"--assets", assets.root() + "/none"},
       2,
       "haul_levelcheck: \"" + assets.root() + "/none\" is not a folder\n"},
      {{"--fix"}, 2, "haul_levelcheck: unknown option \"--fix\"\n"},
  };
  for (const auto& c : cases) {
    // The program's path goes first, and the arguments of the case follow it.
    std::vector<std::string> args = {HAUL_LEVELCHECK_EXE};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildResult r = RunProgram(args, {});
    // Without a started program there is no exit code or output to judge, so the test stops here
    // and shows what the child helper reported.
    ASSERT_TRUE(r.started) << r.output;
    EXPECT_EQ(r.exitCode, c.code) << ::testing::PrintToString(c.args) << "\n" << r.output;
    // Only the beginning is compared, so the program may print more after the expected text.
    // Output that is too short still fails, as substr then returns all of it and the strings
    // differ.
    EXPECT_EQ(r.output.substr(0, c.output.size()), c.output) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace haul::testing
