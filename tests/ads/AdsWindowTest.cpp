// The advertising in a real window: the banner over the game, and a shown advertisement in
// place of it with its close button where the report says. Runs the program under xvfb-run
// (Mesa's software renderer); without xvfb-run the test is reported skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "AdsAssets.h"
#include "haul/render/ImageDecoder.h"
#include "support/ChildProcess.h"

namespace haul::testing {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
  int r, g, b;
};

struct Shot {
  DecodedImage image;
  nlohmann::json report;
  // A point given in pixels from the bottom left, as the report counts.
  Rgb At(double x, double yFromBottom) const {
    const auto col = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(kHeight - 1 - static_cast<int>(yFromBottom));
    const std::size_t i = (row * static_cast<std::size_t>(image.width) + col) * 4;
    return Rgb{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
  }
};

::testing::AssertionResult RunYard(const std::string& prefs, int frames, Shot& shot) {
  const auto png =
      std::filesystem::temp_directory_path() / ("haul-ads-shot-" + std::to_string(::getpid()) + ".png");
  const ChildResult run =
      RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", HAUL_EXE, "--assets", AdsAssets(),
                  "--scene", "ads_yard", "--prefs", prefs, "--window", "1280x720", "--frames",
                  std::to_string(frames), "--screenshot", png.string(), "--report"},
                 {{"LP_NUM_THREADS", "2"}}, false);
  std::ifstream file(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  std::filesystem::remove(png);
  if (!run.Passed())
    return ::testing::AssertionFailure() << "haul exited with " << run.exitCode << ": " << run.output;
  const std::size_t lastLine = run.output.rfind('\n', run.output.size() > 1 ? run.output.size() - 2 : 0);
  shot.report = nlohmann::json::parse(run.output.substr(lastLine == std::string::npos ? 0 : lastLine + 1),
                                      nullptr, false);
  if (!shot.report.is_object()) return ::testing::AssertionFailure() << "no report: " << run.output;
  std::string error;
  if (!ImageDecoder().Decode(bytes, shot.image, error)) return ::testing::AssertionFailure() << error;
  if (shot.image.width != kWidth || shot.image.height != kHeight)
    return ::testing::AssertionFailure()
           << "a " << shot.image.width << "x" << shot.image.height << " screenshot";
  return ::testing::AssertionSuccess();
}

TEST(AdsWindow, TheAdvertFillsTheWindowWithItsCloseButtonWhereTheReportSays) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing: no window to draw in";
  // Real time runs in a window: 300 frames are at least five seconds, past the load and the
  // close button's wait.
  const std::string prefs = PrefsWithAttempts("window", 1);
  Shot shot;
  ASSERT_TRUE(RunYard(prefs, 300, shot));
  std::filesystem::remove(prefs);
  const auto& close = shot.report["ads"]["interstitial"]["closeButton"];
  ASSERT_TRUE(close.is_array()) << shot.report["ads"].dump();
  const double x = close[0], y = close[1], w = close[2], h = close[3];
  const Rgb cross = shot.At(x + w / 2, y + h / 2);  // where the two strokes of the X meet
  EXPECT_GT(std::min({cross.r, cross.g, cross.b}), 200);
  const Rgb face = shot.At(x + w / 2, y + h * 0.8);  // inside the ring, off the X
  EXPECT_LT(std::max({face.r, face.g, face.b}), 80);
  // Beside the picture, where the yard's grass would be, the advert's night-blue ground.
  const Rgb ground = shot.At(785, 40);
  EXPECT_LT(std::max({ground.r, ground.g, ground.b}), 70);
  EXPECT_GE(ground.b, ground.g);
}

TEST(AdsWindow, TheBannerIsDrawnOverTheGameWhereTheReportSays) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing: no window to draw in";
  Shot shot;
  ASSERT_TRUE(RunYard(":memory:", 40, shot));  // nothing stored: the advert is never shown
  EXPECT_TRUE(shot.report["ads"]["interstitial"].is_null());
  const auto& banner = shot.report["ads"]["banner"];
  ASSERT_TRUE(banner.is_array()) << shot.report["ads"].dump();
  const double x = banner[0], y = banner[1], w = banner[2], h = banner[3];
  const Rgb badge = shot.At(x + 0.05 * w, y + 0.8 * h);  // the orange of the car kit's badge
  EXPECT_GT(badge.r, 200);
  EXPECT_LT(badge.b, 90);
  const Rgb grass = shot.At(x - 20, y + h / 2);  // the yard beside it
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
}

}  // namespace
}  // namespace haul::testing
