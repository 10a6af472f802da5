// The haul program run headless, as the checks and the tools run it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameServices.h"
#include "haul/prefs/PreferenceStore.h"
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

// The event lines of a scripted input file, without its comments and frame times.
std::string Events(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string events, line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#' && line.find(" step ") == std::string::npos) events += line + "\n";
  return events;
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
  EXPECT_EQ(Events(recording),
            "0 touch 1 began 100 200\n3 touch 1 ended 100 200\n5 key W down\n9 key W up\n");
  std::filesystem::remove(script);
  std::filesystem::remove(recording);
}

TEST(HeadlessRun, AScriptedClickOnTheCameraButtonSwitchesTheViewAsInAWindow) {
  // The camera button reads touches only; a click reaches it as finger 0 on desktop and in
  // phone mode alike, and the recording keeps the click as a click.
  const auto script = TempFile("click.txt");
  std::ofstream(script) << "10 mouse 1220 660 down\n12 mouse 1220 660 up\n";
  for (const char* platform : {"desktop", "android"}) {
    SCOPED_TRACE(platform);
    const auto recording = TempFile("click-recorded.txt");
    const RunResult r =
        Haul({"--headless", "--scene", "level_0", "--frames", "20", "--prefs", ":memory:", "--platform",
              platform, "--input", script.string(), "--record", recording.string(), "--report"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report["objects"]["Main Camera"]["active"], false);
    EXPECT_EQ(r.report["objects"]["CameraAbove"]["active"], true);
    EXPECT_EQ(Events(recording), "10 mouse 1220 660 down\n12 mouse 1220 660 up\n");
    std::filesystem::remove(recording);
  }
  std::filesystem::remove(script);
}

TEST(HeadlessRun, AFloodOfFingersIsCutToTwentyWithOneLogLine) {
  const auto script = TempFile("flood.txt");
  {
    std::ofstream f(script);
    for (int id = 1; id <= 500; ++id) f << "0 touch " << id << " began 10 10\n";
  }
  const RunResult r = Haul({"--headless", "--scene", "level_0", "--frames", "3", "--prefs",
                            ":memory:", "--platform", "android", "--input", script.string(), "--report"});
  ASSERT_EQ(r.code, 0) << r.err;
  int lines = 0;
  for (const auto& line : r.report["log"])
    if (line.get<std::string>().find("480 touch events dropped, past the 20 fingers") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1) << r.report["log"].dump();
  std::filesystem::remove(script);
}

TEST(HeadlessRun, TenSecondsOfPauseLeaveTheClockWhereItWas) {
  // The pause button's middle, then, ten seconds later, "Resume Game" of the menu: 13 s of
  // frames in all, of which 3 s of play, so the clock reads 87.
  const auto script = TempFile("pause.txt");
  std::ofstream(script) << "50 touch 1 began 53 668\n51 touch 1 ended 53 668\n"
                           "651 touch 1 began 640 540\n652 touch 1 ended 640 540\n";
  struct Case {
    int frames;
    const char* clock;
    bool paused;
  };
  for (const Case& c : {Case{52, "90", true}, Case{650, "90", true}, Case{653 + 130, "87", false}}) {
    SCOPED_TRACE(c.frames);
    const RunResult r =
        Haul({"--headless", "--scene", "level_0", "--frames", std::to_string(c.frames), "--prefs",
              ":memory:", "--platform", "android", "--input", script.string(), "--report"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report["texts"]["Timer/TimerLabel"], c.clock);
    bool menu = false;
    for (const auto& control : r.report["gui"]) menu |= control.value("text", "") == "Resume Game";
    EXPECT_EQ(menu, c.paused);
  }
  std::filesystem::remove(script);
}

TEST(HeadlessRun, AScriptWithoutFramesRunsToItsLastEventAndTwoSecondsOn) {
  const auto script = TempFile("length.txt");
  std::ofstream(script) << "0 key W down\n299 key W up\n";
  for (const char* dt : {"0.0166667", "0.02"}) {
    SCOPED_TRACE(dt);
    const RunResult r = Haul({"--headless", "--scene", "level_0", "--prefs", ":memory:", "--dt", dt,
                              "--input", script.string(), "--report"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report["frames"], std::string(dt) == "0.02" ? 300 + 100 : 300 + 120);
  }
  const RunResult given = Haul({"--headless", "--scene", "level_0", "--prefs", ":memory:", "--frames", "10",
                                "--input", script.string(), "--report"});
  EXPECT_EQ(given.report["frames"], 10) << "--frames still decides";
  std::filesystem::remove(script);
}

TEST(HeadlessRun, BadCommandLinesAndFilesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
    bool usage = true;  // a bad command line is told with the usage after it
  };
  const auto badScript = TempFile("bad.txt");
  {
    std::ofstream f(badScript);
    f << "0 key W down\nx touch 1 began 0 0\n";
  }
  const auto script = TempFile("good.txt");
  std::ofstream(script) << "0 key W down\n";
  const Case cases[] = {
      {{"--frames", "many"}, 2, "--frames needs a whole number"},
      {{"--screen", "1280"}, 2, "--screen needs WIDTHxHEIGHT"},
      {{"--screen", "800x480", "--window", "800x480"}, 2, "--screen is the headless screen"},
      {{"--platform", "dos"}, 2, "--platform is android, iphone, desktop or editor"},
      {{"--dt"}, 2, "--dt needs a value"},
      {{"--headless", "--dt", "0"}, 2, "--dt needs seconds from 0.000001 to 1"},
      {{"--headless", "--dt", "1e-7"}, 2, "--dt needs seconds from 0.000001 to 1"},
      {{"--headless", "--screenshot", "x.png"}, 2, "--screenshot needs a window"},
      {{"--headless", "--prefs", ""}, 2, "--prefs needs a file (or :memory:), not an empty text"},
      {{"--headless", "--scene", ""}, 2, "--scene needs a scene name"},
      {{"--headless", "--assets", ""}, 2, "--assets needs a folder"},
      {{"--headless", "--input", ""}, 2, "--input needs a file"},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--headless", "--set", "bogus=1"}, 2, "--set: no setting is named \"bogus\""},
      {{"--headless", "--set", "webRedirects=many"}, 2, "--set webRedirects: needs redirects from 0 to 10"},
      {{"--headless", "--set", "webRedirects"}, 2, "--set needs NAME=VALUE, not \"webRedirects\""},
      {{"--headless", "--set", "=3"}, 2, "--set needs NAME=VALUE"},
      {{"--realtime"}, 2, "--realtime paces a headless run"},
      {{"--headless", "--prefs", ":memory:", "--scene", "no_such_scene"}, 1, "no_such_scene", false},
      {{"--headless", "--prefs", ":memory:", "--input", script.string(), "--record", script.string()},
       2,
       "--record would overwrite the --input script it replays",
       false},
      {{"--headless", "--prefs", ":memory:", "--record", "/dev/full"},
       2,
       "/dev/full: cannot write the input recording: No space left on device",
       false},
      {{"--headless", "--prefs", ":memory:", "--scene", "level_0", "--input", badScript.string()},
       2,
       "bad.txt:2:",
       false},
  };
  for (const auto& c : cases) {
    const RunResult r = Haul(c.args);
    EXPECT_EQ(r.code, c.code) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("usage: haul") != std::string::npos, c.usage) << r.err;
  }
  EXPECT_EQ(Events(script), "0 key W down\n") << "the script is still there";
  std::filesystem::remove(script);
  std::filesystem::remove(badScript);
}

TEST(HeadlessRun, SetOverridesASettingAndRealtimeKeepsToTheWallClock) {
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = Haul({"--headless", "--prefs", ":memory:", "--set", "firstScene=splash", "--realtime",
                            "--frames", "30", "--dt", "0.02", "--report"});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.report["scene"], "splash");
  // Game time is still 30 frames of --dt; the wall clock kept up with it.
  EXPECT_NEAR(r.report["time"].get<double>(), 0.6, 1e-4);
  EXPECT_GE(seconds, 0.57);
  EXPECT_EQ(r.report["web"], nlohmann::json::array());
}

void RemoveStore(const std::filesystem::path& store) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(store.string() + suffix);
}

// A preference store file holding what `write` puts in it, as an earlier run left it.
std::filesystem::path StoreWith(const std::string& name, const std::function<void(PreferenceStore&)>& write) {
  const auto store = TempFile(name);
  RemoveStore(store);
  Options o;
  o.headless = true;
  o.prefsPath = store.string();
  Game game(o);
  write(game.engine().prefs());
  return store;
}

TEST(HeadlessRun, PreferencesWrittenInOneRunAreThereInTheNext) {
  const auto store = StoreWith("prefs.db", [](PreferenceStore& prefs) { prefs.SetString("dil", "tr"); });
  const RunResult r =
      Haul({"--headless", "--scene", "level_0", "--frames", "1", "--prefs", store.string(), "--report"});
  EXPECT_EQ(r.report["prefs"]["dil"], "tr");
  RemoveStore(store);
}

TEST(HeadlessRun, TextThatIsNotUtf8IsReportedWithReplacementCharacters) {
  // A slogan typed on another device, and a key, with bytes that are no UTF-8.
  const auto store = StoreWith("latin1.db", [](PreferenceStore& prefs) {
    prefs.SetString("dil", "tr");  // the Turkish game shows the slogan
    prefs.SetString("yazi", "K\xF6ln \xFF");
    prefs.SetString("k\xE9y", "1");
  });
  const RunResult r =
      Haul({"--headless", "--scene", "level_0", "--frames", "2", "--prefs", store.string(), "--report"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["prefs"]["yazi"], "K\uFFFDln \uFFFD");
  EXPECT_EQ(r.report["prefs"]["k\uFFFDy"], "1");
  bool slogan = false;
  for (const auto& [path, text] : r.report["texts"].items()) slogan |= text == "K\uFFFDln \uFFFD";
  EXPECT_TRUE(slogan) << "the truck's panel shows the stored slogan: " << r.report["texts"].dump();
  RemoveStore(store);
}

// Game code that ends the run as the home page's exit does: a last preference, then Quit.
class Quitter : public BehaviourOf<Quitter> {
 public:
  void Update() override {
    engine().prefs().SetInt("quitAt", static_cast<std::int32_t>(engine().time().frameCount));
    engine().Quit();
  }
};

TEST(HeadlessRun, QuittingEndsTheRunCleanlyWithThePreferencesOnDisk) {
  const auto store = TempFile("quit.db");
  RemoveStore(store);
  std::ostringstream out, err;
  int code = -1;
  {
    Options o;
    o.headless = true;
    o.scene = "level_0";
    o.prefsPath = store.string();
    o.report = true;
    Game game(o);
    ASSERT_TRUE(game.Start(err)) << err.str();
    code = game.RunHeadless(out, err, [](long long frame, Engine& engine, const Game::EventSink&) {
      if (frame == 10) engine.CreateObject("Quitter")->AddComponent<Quitter>();
      return true;
    });
  }
  EXPECT_EQ(code, 0) << err.str();
  const nlohmann::json report = nlohmann::json::parse(out.str(), nullptr, false);
  ASSERT_TRUE(report.is_object()) << out.str();
  EXPECT_EQ(report["quit"], true);
  EXPECT_EQ(report["frames"], 11) << "the quitting frame is the last";
  EXPECT_EQ(report["prefs"]["quitAt"], 11);
  // Closed cleanly: the store's side log is folded into its file and gone.
  EXPECT_FALSE(std::filesystem::exists(store.string() + "-wal"));
  Log log(false);
  EXPECT_EQ(PreferenceStore::Open(store.string(), log)->GetInt("quitAt", -1), 11);
  RemoveStore(store);
}

// The middle of a rectangle of a report (pixels from the bottom left, as scripts count).
std::string Middle(const nlohmann::json& rect) {
  const auto at = [&](int i) { return rect.at(i).get<double>(); };
  return std::to_string(static_cast<int>(at(0) + at(2) / 2)) + " " +
         std::to_string(static_cast<int>(at(1) + at(3) / 2));
}

// A phone's first start: the game opens where the settings say, with the logo, then the
// first-run language page; a tap on a flag at the place the report gives for it chooses the
// language for good, and a tap on play at its place on the entry page leaves for the level
// selection.
TEST(HeadlessRun, AFreshInstallationChoosesALanguageAndGoesOnToPlay) {
  // The entry page's promotion is asked for only where a test serves it: a run without a
  // network would hide the menu until the request fails, in its own time, not the script's.
  const std::vector<std::string> run = {"--headless", "--platform",     "android", "--prefs",
                                        ":memory:",   "--report",       "--set",   "promotionUrl="};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), run.begin(), run.end());
    return Haul(more);
  };
  const RunResult opening = with({"--frames", "2"});
  ASSERT_EQ(opening.code, 0) << opening.err;
  EXPECT_EQ(opening.report["scene"], "splash");
  const RunResult first = with({"--frames", "130"});  // the logo stays two seconds
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.report["scene"], "dilsecimiilk");
  EXPECT_TRUE(first.report["prefs"].empty());
  std::string flag;
  for (const auto& control : first.report["gui"])
    if (control.value("picture", "") == "FlagEnglish") flag = Middle(control["rect"]);
  ASSERT_FALSE(flag.empty()) << first.report["gui"].dump();

  const auto script = TempFile("first-start.txt");
  std::ofstream(script) << "130 touch 1 began " << flag << "\n131 touch 1 ended " << flag << "\n";
  const RunResult chosen = with({"--input", script.string(), "--frames", "136"});
  ASSERT_EQ(chosen.code, 0) << chosen.err;
  EXPECT_EQ(chosen.report["scene"], "girissayfasieng");
  EXPECT_EQ(chosen.report["prefs"], (nlohmann::json{{"dil", "eng"}, {"dildurum", "1"}}));
  const std::string play = Middle(chosen.report["pictures"]["Menu/Play"]["rect"]);

  std::ofstream(script, std::ios::app)
      << "140 touch 2 began " << play << "\n141 touch 2 ended " << play << "\n";
  const RunResult played = with({"--input", script.string()});
  ASSERT_EQ(played.code, 0) << played.err;
  if (std::filesystem::exists(GameServices::SourceAssets() + "/scenes/main_menu.json")) {
    EXPECT_EQ(played.report["scene"], "main_menu");
  } else {
    // Without the level selection the run ends where the entry page left it: the loading
    // picture up in place of the truck and the menu, and the level selection asked for.
    EXPECT_EQ(played.report["scene"], "girissayfasieng");
    EXPECT_EQ(played.report["pictures"]["Loading"]["enabled"], true);
    EXPECT_EQ(played.report["objects"]["Turntable"]["active"], false);
    EXPECT_EQ(played.report["objects"]["Menu"]["active"], false);
    bool asked = false;
    for (const auto& line : played.report["log"])
      asked |= line.get<std::string>().find("scene \"main_menu\"") != std::string::npos;
    EXPECT_TRUE(asked) << played.report["log"].dump();
  }
  EXPECT_EQ(played.report["prefs"]["dildurum"], "1");
  std::filesystem::remove(script);
}

}  // namespace
}  // namespace haul::testing
