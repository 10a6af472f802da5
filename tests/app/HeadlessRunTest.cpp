// The haul program run headless, as the checks and the tools run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "level/k_LevelManager.h"
#include "shell/k_GameManager.h"

namespace haul::testing {
namespace {

struct RunResult {
  int code = 0;
  std::string out, err;
  nlohmann::json report;
};

RunResult Haul(const std::vector<std::string>& args) {
  k_LevelManager::gameEnded = false;
  k_LevelManager::nextLevel = 0;
  k_GameManager::totalLevels = 0;
  std::ostringstream out, err;
  RunResult r;
  r.code = Game::Main(args, out, err);
  r.out = out.str();
  r.err = err.str();
  const auto lastLine = r.out.rfind('\n', r.out.size() > 1 ? r.out.size() - 2 : 0);
  const std::string last = r.out.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
  if (!last.empty()) r.report = nlohmann::json::parse(last, nullptr, false);
  return r;
}

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("haul-test-" + std::to_string(::getpid()) + "-" + name);
}

TEST(HeadlessRun, TheYardTimesOutAfterNinetySecondsAndWritesNothing) {
  const RunResult r =
      Haul({"--headless", "--scene", "level_0", "--frames", "5520", "--prefs", ":memory:", "--report"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["scene"], "level_0");
  EXPECT_EQ(r.report["frames"], 5520);
  EXPECT_NEAR(r.report["time"].get<double>(), 92.0, 1e-3);
  EXPECT_EQ(r.report["gameEnded"], true);
  EXPECT_TRUE(r.report["prefs"].empty());
  bool timeOut = false;
  for (const auto& [path, text] : r.report["texts"].items()) timeOut |= text == "Time Out!";
  EXPECT_TRUE(timeOut) << r.report["texts"].dump();
  EXPECT_EQ(r.report["texts"]["Timer/TimerLabel"], "0");
}

TEST(HeadlessRun, TenAndAHalfSecondsInTheTimerReadsEighty) {
  const RunResult r =
      Haul({"--headless", "--scene", "level_0", "--frames", "630", "--prefs", ":memory:", "--report"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.report["texts"]["Timer/TimerLabel"], "80");
  EXPECT_EQ(r.report["gameEnded"], false);
  EXPECT_EQ(r.report["objects"]["GUIResults"]["active"], false);
  EXPECT_EQ(r.report["objects"]["GUIGameControls"]["active"], true);
  ASSERT_TRUE(r.report["pictures"].contains("tpause"));
  EXPECT_EQ(r.report["pictures"]["tpause"]["rect"].size(), 4u);
  EXPECT_TRUE(r.report["urls"].is_array());
  EXPECT_EQ(r.report["quit"], false);
}

TEST(HeadlessRun, ScriptedInputIsReadAndRecordedInTheSameFormat) {
  const auto script = TempFile("input.txt");
  const auto recording = TempFile("recorded.txt");
  {
    std::ofstream f(script);
    f << "# press and release\n0 touch 1 began 100 200\n3 touch 1 ended 100 200\n5 key W down\n9 key W up\n";
  }
  const RunResult r =
      Haul({"--headless", "--scene", "level_0", "--frames", "12", "--prefs", ":memory:", "--platform",
            "android", "--input", script.string(), "--record", recording.string(), "--report"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(recording);
  std::string recorded, line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') recorded += line + "\n";
  EXPECT_EQ(recorded, "0 touch 1 began 100 200\n3 touch 1 ended 100 200\n5 key W down\n9 key W up\n");
  std::filesystem::remove(script);
  std::filesystem::remove(recording);
}

TEST(HeadlessRun, BadCommandLinesAndFilesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const auto badScript = TempFile("bad.txt");
  {
    std::ofstream f(badScript);
    f << "0 key W down\nx touch 1 began 0 0\n";
  }
  const Case cases[] = {
      {{"--frames", "many"}, 2, "--frames needs a whole number"},
      {{"--screen", "1280"}, 2, "--screen needs WIDTHxHEIGHT"},
      {{"--screen", "800x480", "--window", "800x480"}, 2, "--screen is the headless screen"},
      {{"--platform", "dos"}, 2, "--platform is android, iphone, desktop or editor"},
      {{"--dt"}, 2, "--dt needs a value"},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--headless", "--prefs", ":memory:", "--scene", "no_such_scene"}, 1, "no_such_scene"},
      {{"--headless", "--prefs", ":memory:", "--scene", "level_0", "--input", badScript.string()},
       2,
       "bad.txt:2:"},
  };
  for (const auto& c : cases) {
    const RunResult r = Haul(c.args);
    EXPECT_EQ(r.code, c.code) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  std::filesystem::remove(badScript);
}

TEST(HeadlessRun, PreferencesWrittenInOneRunAreThereInTheNext) {
  const auto store = TempFile("prefs.db");
  std::filesystem::remove(store);
  {
    Options o;
    o.headless = true;
    o.prefsPath = store.string();
    o.scene = "level_0";
    Game game(o);
    std::ostringstream err;
    ASSERT_TRUE(game.Start(err)) << err.str();
    game.engine().prefs().SetString("dil", "tr");
  }
  const RunResult r =
      Haul({"--headless", "--scene", "level_0", "--frames", "1", "--prefs", store.string(), "--report"});
  EXPECT_EQ(r.report["prefs"]["dil"], "tr");
  std::filesystem::remove(store);
  std::filesystem::remove(store.string() + "-wal");
  std::filesystem::remove(store.string() + "-shm");
}

}  // namespace
}  // namespace haul::testing
