// The haul program headless with advertising: the report says where the close button is, so
// a script can close the advertisement, and --no-ads plays on with none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "AdsAssets.h"
#include "app/Game.h"

namespace haul::testing {
namespace {

// Runs the game inside the test process and parses the last line of its output as the report. The
// search for a line break starts at the second last character, to skip the one that ends the
// output: in "a\n{}\n" it starts at index 3, finds the break at 1 and parses from 2. Text that is
// not JSON gives a discarded value instead of an exception, which is why callers check
// is_object().
nlohmann::json Report(const std::vector<std::string>& extra, const std::string& prefs,
                      const std::string& assets = AdsAssets()) {
  std::vector<std::string> args = {"--headless", "--assets", assets, "--scene",
                                   "ads_yard",   "--prefs",  prefs,  "--report"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err;
  EXPECT_EQ(Game::Main(args, out, err), 0) << err.str();
  const std::string text = out.str();
  const auto last = text.rfind('\n', text.size() > 1 ? text.size() - 2 : 0);
  return nlohmann::json::parse(text.substr(last == std::string::npos ? 0 : last + 1), nullptr, false);
}

// Keeps the advertising lines in their logged order. The report must have a "log" entry, since
// operator[] on a const object does not add a missing key.
std::vector<std::string> AdsLog(const nlohmann::json& report) {
  std::vector<std::string> lines;
  for (const auto& line : report["log"])
    if (line.get<std::string>().rfind("ads: ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(HeadlessAdsRun, TheReportShowsTheAdvertAndItsCloseButtonForAScriptToPress) {
  const std::string prefs = PrefsWithAttempts("report", 1);
  // Loaded after 90 frames, shown in the frame that sees it; the game then stands still.
  const nlohmann::json up = Report({"--frames", "240"}, prefs);
  ASSERT_TRUE(up.is_object());
  const auto& shown = up["ads"]["interstitial"];
  ASSERT_TRUE(shown.is_object()) << up["ads"].dump();
  EXPECT_EQ(shown["number"], 1);
  ASSERT_TRUE(shown["closeButton"].is_array()) << shown.dump();
  // The clock counts 90 frames of loading and the one that shows the advert, 91 / 60 or about 1.52
  // s; the other 149 of the 240 frames add nothing.
  EXPECT_NEAR(up["time"].get<double>(), 91.0 / 60, 0.02);
  EXPECT_EQ(AdsLog(up),
            (std::vector<std::string>{
                "ads: banner: start (publisher haul-house, IAB banner 320x50, horizontal, position 80 + 1, "
                "testing off, entrance slide in from the left, exit fade out, debug low)",
                "ads: banner: enable",
                "ads: interstitial 1: create for ad unit haul-results-interstitial",
                "ads: build a plain ad request",
                "ads: interstitial 1: load",
                "ads: interstitial 1: loaded? no",
                "ads: interstitial 1: loaded after 1.50 s",
                "ads: interstitial 1: loaded? yes",
                "ads: interstitial 1: show",
            }));

  // The button is given as x, y, width and height; the script needs its centre in whole pixels.
  const auto& r = shown["closeButton"];
  const int x = static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2);
  const int y = static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2);
  const auto script =
      std::filesystem::temp_directory_path() / ("haul-ads-close-" + std::to_string(::getpid()));
  // The press comes at frame 240, the number of frames the first run had played when it reported
  // the button's place. The release at frame 242 is the 243rd frame counting from 0, so 57 of the
  // 300 are left to the game, and the clock should reach (91 + 57) / 60, about 2.47 s.
  std::ofstream(script) << "240 mouse " << x << " " << y << " down\n242 mouse " << x << " " << y << " up\n";
  const nlohmann::json closed = Report({"--frames", "300", "--input", script.string()}, prefs);
  std::filesystem::remove(script);
  EXPECT_TRUE(closed["ads"]["interstitial"].is_null());
  // The first 52 characters stop inside the word "after", so the comparison does not depend on the
  // rest of the line.
  EXPECT_EQ(AdsLog(closed).back().substr(0, 52), "ads: interstitial 1: closed by the close button afte");
  // The frames after the close are the game's again.
  EXPECT_NEAR(closed["time"].get<double>(), (91.0 + 300 - 243) / 60, 0.02);
  std::filesystem::remove(prefs);
}

TEST(HeadlessAdsRun, WithoutAdsTheGamePlaysOnUnchanged) {
  const std::string prefs = PrefsWithAttempts("noads", 1);
  const std::string off = AdsAssetsWithSettings("off", R"({"ads": false})");
  // The command line switch and the settings file are two ways to turn advertising off, and both
  // must give the same results.
  for (const auto& [args, assets] : {std::pair{std::vector<std::string>{"--no-ads"}, AdsAssets()},
                                     std::pair{std::vector<std::string>{}, off}}) {
    SCOPED_TRACE(args.empty() ? "the ads setting" : "--no-ads");
    std::vector<std::string> extra = {"--frames", "300"};
    extra.insert(extra.end(), args.begin(), args.end());
    const nlohmann::json r = Report(extra, prefs, assets);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["ads"]["fill"], false);
    EXPECT_TRUE(r["ads"]["interstitial"].is_null());
    EXPECT_TRUE(r["ads"]["banner"].is_null());
    // All 300 frames count at 60 a second, giving 5 s: no advert held the game still.
    EXPECT_NEAR(r["time"].get<double>(), 5.0, 1e-3);
    const auto log = AdsLog(r);
    // The stored count of 1 still makes the loader ask for an interstitial; the log must show that
    // the request was made and got no fill.
    EXPECT_NE(std::find(log.begin(), log.end(), "ads: interstitial 1: load (no fill: it will never load)"),
              log.end());
  }
  std::filesystem::remove(prefs);
}

}  // namespace
}  // namespace haul::testing
