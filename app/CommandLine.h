#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "haul/input/InputSnapshot.h"

namespace haul {

// What the command line asks of one run of the game.
struct Options {
  bool headless = false;
  std::string scene;                 // empty: the first scene of the settings
  long long frames = 600;            // headless frames to run; a windowed run goes on until closed
  bool framesGiven = false;          // --frames was on the command line
  float dt = 1.0f / 60.0f;           // frame time, seconds
  bool dtGiven = false;              // --dt was on the command line: a window keeps to it too
  int screenWidth = 1280;            // pixels
  int screenHeight = 720;            // pixels
  bool screenGiven = false;          // --screen was on the command line
  std::optional<Platform> platform;  // empty: what the machine is (desktop)
  std::string prefsPath;             // empty: the user's data folder; ":memory:" throwaway
  std::string inputFile;             // scripted input
  std::string recordFile;            // where to record the input
  std::string assets;                // empty: found next to the program or in the source tree
  bool report = false;
  bool noAds = false;  // interstitials never load and no banner shows
  // Headless: each frame waits for the wall clock to reach the game time it advances to,
  // so the run talks to a real server at a real pace.
  bool realtime = false;
  // --set NAME=VALUE, in order: settings of the settings file overridden for this run.
  std::vector<std::pair<std::string, std::string>> sets;
  // Windowed runs.
  bool fullscreen = false;
  int windowWidth = 1280;  // pixels
  int windowHeight = 720;  // pixels
  int maxFps = 60;         // frames a second at most; 0: no cap
  std::string screenshot;  // save the last frame here (PNG) and stop
  bool fps = false;        // log frame times once a second
  bool help = false;
};

// Parses the arguments after the program name. On a bad command line returns false with a
// one-line reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);
const char* UsageText();

}  // namespace haul
