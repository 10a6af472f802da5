#pragma once

#include <iosfwd>
#include <string>

#include "Route.h"

// One drive of a level by the automatic driver, written as a solution script, and the replay
// that checks the script on its own.
namespace autodriver {

// The phone's screen the level is played on, in pixels: the controls lie where that screen
// lays them out, so a script made for one size replays only on that size.
struct Screen {
  int width = 1280;
  int height = 720;
};

struct DriveResult {
  std::string failure;  // empty on a win
  int stars = 0;
  double seconds = 0;  // game seconds from the level's start to the win
  long long frames = 0;
};

// Drives `scene` headless on the phone platform at the default frame time, recording every
// touch; on a win writes `out`: a header ("# solution for SCENE", "# won N stars in T s")
// and the touches. `assets` may be empty (the game's own data).
DriveResult Drive(const Route& route, const std::string& scene, const std::string& assets,
                  const std::string& out, bool verbose, std::ostream& log, Screen screen = {});

struct ReplayResult {
  std::string failure;  // empty when the replay wins as its header says
  int stars = 0;
  double seconds = 0;
};

// Replays a solution exactly as `haul --headless --scene SCENE --platform android --input FILE
// --prefs :memory: --report` does (with `--screen WxH` for another screen) and compares the
// outcome with the file's header.
ReplayResult Replay(const std::string& scene, const std::string& assets, const std::string& file,
                    Screen screen = {});

// The level's clock and star times for a solution of `seconds`: three stars for a drive
// close to it, two for a steady one, one for a careful one within the limit.
struct Times {
  int time = 0;
  int timeFor3Stars = 0;
  int timeFor2Stars = 0;
};
Times SuggestTimes(double seconds);

}  // namespace autodriver
