// The haul program in a real window, as a player starts it: the window is the screen from the
// first frame of the first scene. Runs the program under xvfb-run on a 1920 x 1080 display
// (Mesa's software renderer) and reads back its screenshot and report; without xvfb-run the
// test is reported skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "haul/render/ImageDecoder.h"
#include "support/ChildProcess.h"

namespace haul::testing {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const DecodedImage& image, int x, int yFromTop) {
  const std::size_t i = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return Rgb{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("haul-window-" + std::to_string(::getpid()) + "-" + name);
}

// One short windowed run of the yard: its last frame as pixels and its end-state report.
struct Shot {
  DecodedImage image;
  nlohmann::json report;
};

::testing::AssertionResult RunYard(const std::vector<std::string>& windowArgs, Shot& shot) {
  const auto png = TempFile("shot.png");
  std::vector<std::string> args = {"xvfb-run", "-a",       "-s",      "-screen 0 1920x1080x24",
                                   HAUL_EXE,   "--scene",  "level_0", "--prefs",
                                   ":memory:", "--frames", "3",       "--max-fps",
                                   "0"};
  args.insert(args.end(), windowArgs.begin(), windowArgs.end());
  args.insert(args.end(), {"--screenshot", png.string(), "--report"});
  const ChildResult run = RunProgram(args, {{"LP_NUM_THREADS", "2"}}, false);
  std::ifstream pngFile(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(pngFile), {}};
  std::filesystem::remove(png);
  if (!run.Passed())
    return ::testing::AssertionFailure() << "haul exited with " << run.exitCode << ": " << run.output;
  const std::size_t lastLine = run.output.rfind('\n', run.output.size() > 1 ? run.output.size() - 2 : 0);
  const std::string last = run.output.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
  shot.report = nlohmann::json::parse(last, nullptr, false);
  if (!shot.report.is_object()) return ::testing::AssertionFailure() << "no report: " << last;
  std::string error;
  if (!ImageDecoder().Decode(bytes, shot.image, error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

TEST(WindowedRun, TheWindowIsTheScreenFromTheFirstSceneOn) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing: no window to draw in";
  struct Case {
    std::vector<std::string> args;
    int width, height;
  };
  const Case cases[] = {
      {{"--window", "800x480"}, 800, 480},
      {{"--window", "1600x900"}, 1600, 900},
      {{"--fullscreen"}, 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    Shot shot;
    ASSERT_TRUE(RunYard(c.args, shot));
    const DecodedImage& s = shot.image;
    ASSERT_EQ(s.width, c.width);
    ASSERT_EQ(s.height, c.height);

    // Nothing is left unrendered: the sky or the ground reaches every corner.
    for (auto [x, y] : {std::pair{1, 1}, {s.width - 2, 1}, {1, s.height - 2}, {s.width - 2, s.height - 2}}) {
      const Rgb p = PixelAt(s, x, y);
      EXPECT_GT(p.r + p.g + p.b, 60) << "black at " << x << "," << y;
    }

    // The wheel was laid out for the window's height when the level started: the red mark at
    // the top of its picture (rows 6..24 of 230, the middle column) is where that height puts it.
    const float H = static_cast<float>(c.height), side = H / 1.95f, top = H - H * 0.5f - 5;
    const Rgb mark = PixelAt(s, static_cast<int>(5 + side / 2), static_cast<int>(top + side * 15 / 230));
    EXPECT_GT(mark.r, 180) << "the wheel's mark";
    EXPECT_LT(mark.g, 110);

    // On the smallest screen the wheel's square reaches just below the bottom edge, but by
    // less than its picture's margin: the rim ends above the edge, with the ground under it.
    if (c.height == 480) {
      const int middle = static_cast<int>(5 + side / 2);
      int rimRows = 0;
      for (int y = 455; y < 480; ++y) {
        const Rgb p = PixelAt(s, middle, y);
        if (p.r < 60 && p.g < 60 && p.b < 60) ++rimRows;
      }
      EXPECT_GE(rimRows, 12) << "the bottom of the rim";
      EXPECT_GT(PixelAt(s, middle, 479).g, 60) << "the ground under the rim";
    }

    // The screen pictures of the driving screen and the level's buttons lie on the screen, and
    // the other driving controls beside the wheel, not under it.
    for (const auto& [path, picture] : shot.report["pictures"].items()) {
      if (path.starts_with("GUIResults")) continue;  // hidden until the level ends
      const auto& r = picture["rect"];
      const float x = r[0], y = r[1], w = r[2], h = r[3];
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= static_cast<float>(c.width) && y + h <= H)
          << path << " at " << r.dump();
      if (path.starts_with("GUIGameControls/")) {
        EXPECT_GT(x, 5 + side) << path << " under the wheel";
      }
    }
  }
}

// With --dt a window advances the game by that step each frame, whatever the drawing costs,
// so a script replays in a window to the very state it reaches headless.
TEST(WindowedRun, WithDtAScriptPlaysOutInAWindowAsItDoesHeadless) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing: no window to draw in";
  const auto script = TempFile("drive.txt");
  std::ofstream(script) << "0 touch 1 began 1174 128\n60 touch 2 began 100 200\n80 touch 2 moved 160 260\n"
                           "100 touch 2 ended 160 260\n";
  const std::vector<std::string> run = {
      HAUL_EXE, "--scene",   "level_0",  "--prefs", ":memory:", "--platform",    "android",
      "--dt",   "0.0166667", "--frames", "150",     "--input",  script.string(), "--report"};
  std::vector<std::string> windowed = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
  windowed.insert(windowed.end(), run.begin(), run.end());
  windowed.insert(windowed.end(), {"--window", "1280x720", "--max-fps", "0"});
  std::vector<std::string> headless = run;
  headless.push_back("--headless");
  const auto lastLine = [](const std::string& out) {
    const std::size_t at = out.rfind('\n', out.size() > 1 ? out.size() - 2 : 0);
    return nlohmann::json::parse(out.substr(at == std::string::npos ? 0 : at + 1), nullptr, false);
  };
  const ChildResult there = RunProgram(windowed, {{"LP_NUM_THREADS", "2"}}, false);
  const ChildResult here = RunProgram(headless, {}, false);
  std::filesystem::remove(script);
  ASSERT_TRUE(there.Passed()) << there.output;
  ASSERT_TRUE(here.Passed()) << here.output;
  const nlohmann::json a = lastLine(there.output), b = lastLine(here.output);
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_EQ(a["time"], b["time"]);
  EXPECT_EQ(a["objects"]["Truck"]["position"], b["objects"]["Truck"]["position"]);
  EXPECT_GT(b["objects"]["Truck"]["position"][2].get<float>(), 3) << "it did drive";
}

// A player's own run in a window, with its real and uneven frame times, recorded and replayed
// headless, ends in the very same state: the recording keeps every frame's step.
TEST(WindowedRun, ARecordedWindowRunReplaysHeadlessToTheSameState) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing: no window to draw in";
  const auto script = TempFile("player.txt"), recording = TempFile("recorded.txt");
  std::ofstream(script) << "0 touch 1 began 1174 128\n40 touch 2 began 100 200\n60 touch 2 moved 170 270\n"
                           "70 touch 2 ended 170 270\n";
  const ChildResult played = RunProgram({"xvfb-run",
                                         "-a",
                                         "-s",
                                         "-screen 0 1280x720x24",
                                         HAUL_EXE,
                                         "--scene",
                                         "level_0",
                                         "--prefs",
                                         ":memory:",
                                         "--platform",
                                         "android",
                                         "--frames",
                                         "90",
                                         "--window",
                                         "1280x720",
                                         "--input",
                                         script.string(),
                                         "--record",
                                         recording.string(),
                                         "--report"},
                                        {{"LP_NUM_THREADS", "2"}}, false);
  const ChildResult replayed =
      RunProgram({HAUL_EXE, "--headless", "--scene", "level_0", "--prefs", ":memory:", "--platform",
                  "android", "--frames", "90", "--input", recording.string(), "--report"},
                 {}, false);
  std::filesystem::remove(script);
  std::filesystem::remove(recording);
  ASSERT_TRUE(played.Passed()) << played.output;
  ASSERT_TRUE(replayed.Passed()) << replayed.output;
  const auto lastLine = [](const std::string& out) {
    const std::size_t at = out.rfind('\n', out.size() > 1 ? out.size() - 2 : 0);
    return nlohmann::json::parse(out.substr(at == std::string::npos ? 0 : at + 1), nullptr, false);
  };
  const nlohmann::json a = lastLine(played.output), b = lastLine(replayed.output);
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_NE(a["time"].get<double>(), 1.5) << "real frame times, not a fixed step";
  EXPECT_EQ(a["time"], b["time"]);
  EXPECT_EQ(a["objects"]["Truck"]["position"], b["objects"]["Truck"]["position"]);
  EXPECT_EQ(a["objects"]["Acoplado"]["position"], b["objects"]["Acoplado"]["position"]);
}

}  // namespace
}  // namespace haul::testing
