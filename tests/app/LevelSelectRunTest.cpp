// The program run headless from the level selection, pressed where its report says the
// buttons are, as a player's finger would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"

namespace haul::testing {
namespace {

// Runs the game in this process and parses the last line it prints, which holds the report. A
// non-zero exit fails the test without stopping it, and text that is not JSON comes back as a
// discarded value, so callers check is_object() first.
nlohmann::json Report(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(Game::Main(args, out, err), 0) << err.str();
  const std::string text = out.str();
  // The search starts before the closing newline, which would otherwise leave an empty last line:
  // in "a\n{}\n" it starts at index 3, finds index 1 and the text from 2 on is parsed.
  const auto lastLine = text.rfind('\n', text.size() > 1 ? text.size() - 2 : 0);
  return nlohmann::json::parse(text.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
}

TEST(LevelSelectRun, TouchingTheFirstLevelsButtonEndsInLevelOne) {
  const std::vector<std::string> common = {"--headless", "--scene", "main_menu", "--platform",
                                           "android",    "--prefs", ":memory:",  "--report"};
  std::vector<std::string> look = common;
  look.insert(look.end(), {"--frames", "3"});
  const nlohmann::json before = Report(look);
  ASSERT_TRUE(before.is_object());
  ASSERT_EQ(before["scene"], "main_menu");
  const auto& button = before["pictures"]["Level1"];
  ASSERT_EQ(button["picture"], "BotonLevel1") << before["pictures"].dump();
  EXPECT_EQ(before["pictures"]["Level1/Stars"]["picture"], "Stars_0");
  // The rect is x, y, width and height from the bottom left, as scripts count, so its middle goes
  // into the script unconverted.
  const auto& r = button["rect"];
  const double x = r[0].get<double>() + r[2].get<double>() / 2,
               y = r[1].get<double>() + r[3].get<double>() / 2;

  const auto script = std::filesystem::temp_directory_path() /
                      ("haul-test-" + std::to_string(::getpid()) + "-level-select.txt");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the second run reads it.
  std::ofstream(script) << "5 touch 1 began " << x << " " << y << "\n6 touch 1 ended " << x << " " << y
                        << "\n";
  std::vector<std::string> press = common;
  press.insert(press.end(), {"--input", script.string(), "--frames", "20"});
  const nlohmann::json after = Report(press);
  std::filesystem::remove(script);
  ASSERT_TRUE(after.is_object());
  EXPECT_EQ(after["scene"], "level_1");
  EXPECT_EQ(after["level"]["outcome"], "driving") << "the level's own manager runs it";
}

}  // namespace
}  // namespace haul::testing
