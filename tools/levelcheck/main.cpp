// haul_levelcheck [--assets DIR] [SCENE...]: checks the structure of level scenes (by default
// every level the data folder ships) and prints one line per problem.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameServices.h"
#include "haul/scene/Quoted.h"
#include "levelcheck/LevelCheck.h"
#include "levelcheck/LevelScenes.h"

namespace {

constexpr const char* kUsage =
    "usage: haul_levelcheck [--assets DIR] [SCENE...]\n"
    "Checks each scene (default: every level_N scene, N >= 1, of the data folder) and prints\n"
    "one line per problem, \"scene: object path: what is wrong\". Exit code 0 when there is\n"
    "none, 1 when there is any, 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--assets") {
      // The count is tested before argv[i + 1] is read. An empty folder name is refused because an
      // empty `assets` is what FindAssets gets when the option is absent.
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
        std::cerr << "haul_levelcheck: --assets needs a folder\n" << kUsage;
        return 2;
      }
      // Stepping i here keeps the folder from being read again as a scene: with `--assets data
      // level_2`, i goes from 1 to 2 and the loop goes on at level_2.
      assets = argv[++i];
    } else if (a.starts_with("-")) {
      std::cerr << "haul_levelcheck: unknown option " << haul::Quoted(a) << "\n" << kUsage;
      return 2;
    } else {
      scenes.push_back(a);
    }
  }
  assets = haul::Game::FindAssets(assets);
  // With an error code the test yields false instead of throwing, so a missing folder ends in exit
  // code 2.
  if (std::error_code ec; !std::filesystem::is_directory(assets, ec)) {
    std::cerr << "haul_levelcheck: " << haul::Quoted(assets) << " is not a folder\n";
    return 2;
  }
  // Taken before the list is filled, since afterwards named scenes and found ones look the same;
  // the closing message needs to know.
  const bool everyLevel = scenes.empty();
  if (everyLevel) scenes = haul::levelcheck::LevelScenes(assets);

  haul::GameServices services({.assets = assets, .prefs = ":memory:", .echoLog = false, .ads = false});
  haul::levelcheck::LevelCheck check(services);
  std::size_t problems = 0;
  for (const std::string& scene : scenes)
    for (const auto& p : check.Check(scene)) {
      std::cout << haul::levelcheck::LevelCheck::Line(scene, p) << "\n";
      ++problems;
    }
  if (problems > 0) {
    std::cout << "haul_levelcheck: " << problems << (problems == 1 ? " problem" : " problems") << " in "
              << scenes.size() << (scenes.size() == 1 ? " scene" : " scenes") << "\n";
    return 1;
  }
  // Finding no levels still exits with 0, but says so, lest it pass for a successful check of real
  // scenes.
  if (everyLevel && scenes.empty())
    std::cout << "haul_levelcheck: no levels in " << haul::Quoted(assets + "/scenes")
              << " (level_N.json, N >= 1): nothing to check\n";
  else
    std::cout << "haul_levelcheck: " << scenes.size() << (scenes.size() == 1 ? " scene" : " scenes")
              << " checked, no problems\n";
  return 0;
}
