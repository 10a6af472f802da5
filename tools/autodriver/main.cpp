// The automatic driver: plays a level headless through the phone's on-screen controls by its
// route, writes the touches it made as an input script, and replays that script the way
// `haul --headless --platform android --input` does to prove it wins.
#include <cstdio>
#include <iostream>
#include <string>

#include "Route.h"
#include "SolutionRun.h"
#include "app/Game.h"

namespace {

constexpr const char* kUsage =
    "usage: haul_autodriver --route FILE [--scene NAME] [--out FILE] [--assets DIR] [--screen WxH] "
    "[--verbose]\n"
    "  Drives the level by the route and writes the solution script (default: assets/solutions/SCENE.txt),\n"
    "  then replays it headless to check that it wins. --screen drives on a phone screen of that size\n"
    "  (default 1280x720; the shipped solutions are made on it), for a script that replays in a window\n"
    "  of that size.\n";

}  // namespace

// The exit status tells a calling script what went wrong: 2 for bad arguments, a route that does
// not load or a missing scene name, 1 for a drive or replay that failed, 0 once both have won.
int main(int argc, char** argv) {
  std::string routeFile, scene, out, assets, screenText;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves the loop's own `i` past it, so the value is
    // not read as an option next. An empty value counts as missing. It exits directly because a
    // return here would leave only the lambda. A value is not checked for dashes: "--scene
    // --verbose" names the scene "--verbose".
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::cerr << "haul_autodriver: " << a << " needs a value\n" << kUsage;
        std::exit(2);
      }
      into = argv[++i];
    };
    if (a == "--route")
      value(routeFile);
    else if (a == "--scene")
      value(scene);
    else if (a == "--out")
      value(out);
    else if (a == "--assets")
      value(assets);
    else if (a == "--screen")
      value(screenText);
    else if (a == "--verbose")
      verbose = true;
    else {
      std::cerr << "haul_autodriver: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  if (routeFile.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  autodriver::Screen screen;
  if (!screenText.empty()) {
    char rest = 0;
    // The trailing %c catches leftovers: "1280x720" fills two fields and passes, "1280x720p" fills
    // three and "1280" only one, so both are refused.
    if (std::sscanf(screenText.c_str(), "%dx%d%c", &screen.width, &screen.height, &rest) != 2 ||
        screen.width < 1 || screen.height < 1 || screen.width > 16384 || screen.height > 16384) {
      std::cerr << "haul_autodriver: --screen needs WIDTHxHEIGHT in pixels, not \"" << screenText << "\"\n"
                << kUsage;
      return 2;
    }
  }
  std::string error;
  auto route = autodriver::LoadRoute(routeFile, error);
  if (!route) {
    std::cerr << "haul_autodriver: " << error << "\n";
    return 2;
  }
  // A scene given on the command line wins over the one the route names.
  if (scene.empty()) scene = route->scene;
  if (scene.empty()) {
    std::cerr << "haul_autodriver: " << routeFile << ": no scene named, and no --scene\n";
    return 2;
  }
  // The folder found here serves only the default output path; Drive and Replay get `assets` as it
  // was given, empty included.
  const std::string assetsFolder = haul::Game::FindAssets(assets);
  if (out.empty()) out = assetsFolder + "/solutions/" + scene + ".txt";

  autodriver::DriveResult drive = autodriver::Drive(*route, scene, assets, out, verbose, std::cerr, screen);
  if (!drive.failure.empty()) {
    std::cerr << "haul_autodriver: " << scene << ": " << drive.failure << "\n";
    return 1;
  }
  // Replays the file the drive has just written, so it must follow a won drive and use the same
  // screen.
  autodriver::ReplayResult replay = autodriver::Replay(scene, assets, out, screen);
  if (!replay.failure.empty()) {
    std::cerr << "haul_autodriver: " << scene << ": the replay of " << out << " " << replay.failure << "\n";
    return 1;
  }
  // The suggested times come from the drive's seconds, not the replay's.
  const autodriver::Times t = autodriver::SuggestTimes(drive.seconds);
  std::printf("%s: won %d stars in %.2f s (replayed: %d stars in %.2f s); %s\n", scene.c_str(), drive.stars,
              drive.seconds, replay.stars, replay.seconds, out.c_str());
  std::printf("%s: times for this solution: \"time\": %d, \"timeFor3Stars\": %d, \"timeFor2Stars\": %d\n",
              scene.c_str(), t.time, t.timeFor3Stars, t.timeFor2Stars);
  return 0;
}
