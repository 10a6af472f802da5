// The game installed as a desktop game: `cmake --install` of this build into a folder of its
// own, then the installed program run from there, finding its data and sounds beside itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace haul::testing {
namespace {

namespace fs = std::filesystem;

// A folder to install into, gone with the test however it ends.
struct InstallFolder {
  InstallFolder() { fs::remove_all(path); }
  ~InstallFolder() { fs::remove_all(path); }
  fs::path path = fs::temp_directory_path() / ("haul-install-" + std::to_string(::getpid()));
};

bool HaveDesktopFileValidate() {
  return RunProgram({"desktop-file-validate", "--help"}, {}, false).Passed();
}

TEST(Install, TheInstalledGameRunsOnItsOwnData) {
  const InstallFolder folder;
  const fs::path& prefix = folder.path;
  const ChildResult installed =
      RunProgram({HAUL_CMAKE, "--install", HAUL_BUILD_DIR, "--prefix", prefix.string()}, {});
  ASSERT_TRUE(installed.Passed()) << installed.output;
  for (const char* file :
       {"bin/haul", "share/applications/haul.desktop", "share/icons/hicolor/scalable/apps/haul.svg",
        "share/haul/assets/settings.json", "share/haul/assets/scenes/level_0.json",
        "share/haul/assets/pictures/SteeringWheel.svg", "share/haul/assets/sounds/engine.wav"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "share/haul/assets/sounds/engine.json"))
      << "the recipes stay in the source tree";

  // No HAUL_ASSETS, and the preference store inside the folder: only where the program lies
  // can lead it to its data.
  const fs::path assets = prefix / "share" / "haul" / "assets";
  const ChildResult run =
      RunProgram({"env", "-u", "HAUL_ASSETS", "XDG_DATA_HOME=" + (prefix / "data").string(),
                  (prefix / "bin" / "haul").string(), "--headless", "--frames", "30", "--report"},
                 {}, false);
  ASSERT_TRUE(run.Passed()) << run.output;
  const std::size_t lastLine = run.output.rfind('\n', run.output.size() - 2);
  const nlohmann::json report = nlohmann::json::parse(
      run.output.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
  ASSERT_TRUE(report.is_object()) << run.output;
  EXPECT_EQ(report["scene"], "splash") << "the logo, before the first-run language page";
  EXPECT_EQ(report["frames"], 30);
  bool found = false;
  for (const auto& line : report["log"]) {
    const std::string text = line.get<std::string>();
    found |= text == "data: " + assets.string() + " (sounds: " + (assets / "sounds").string() + ")";
    EXPECT_EQ(text.find("no sound clip"), std::string::npos) << text;
    EXPECT_EQ(text.find("no picture"), std::string::npos) << text;
  }
  EXPECT_TRUE(found) << "the installed data is what the game read: " << report["log"].dump();
  EXPECT_TRUE(fs::is_regular_file(prefix / "data" / "haul" / "prefs.db"));

  if (HaveDesktopFileValidate()) {
    const ChildResult entry =
        RunProgram({"desktop-file-validate", (prefix / "share/applications/haul.desktop").string()}, {});
    EXPECT_TRUE(entry.Passed() && entry.output.empty()) << entry.output;
  } else {
    std::cerr << "desktop-file-validate (Debian's desktop-file-utils) is not installed: the menu entry goes "
                 "unchecked\n";
  }
}

}  // namespace
}  // namespace haul::testing
