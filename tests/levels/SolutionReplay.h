#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

// A level's recorded solution, assets/solutions/level_N.txt, replayed by the program as CI
// runs it:
//   haul --headless --scene level_N --platform android --input assets/solutions/level_N.txt
//        --prefs :memory: --report
// and held to what the file's header says the recorded run did:
//   # solution for level_N
//   # won 3 stars in 41.23 s
// (stars 1 to 3; game seconds from the level's start to the win, two decimals).
namespace haul::testing {

struct SolutionHeader {
  std::string level;  // "level_N"
  int stars = 0;
  double seconds = 0;
};

// The header of a solution's text: its leading comment lines, before the first event. A
// missing or malformed line is an error "FILE:LINE: what".
std::optional<SolutionHeader> ParseSolutionHeader(std::string_view text, const std::string& file,
                                                  std::string& error);

// How a replay went: the program's exit code, its error output and its report.
struct LevelRun {
  int code = 0;
  std::string err;
  nlohmann::json report;
};

// Replays `solution` in `level` of the data folder `assets`, in this process.
LevelRun ReplayLevel(const std::string& assets, const std::string& level,
                     const std::filesystem::path& solution);

// The run won as the header says: a win, with the header's stars, the header's seconds
// (within 0.01) and nothing else ending the level, not even after the win. Otherwise the
// message says what ended the level and where the truck and the trailer were.
::testing::AssertionResult WonAsRecorded(const SolutionHeader& header, const LevelRun& run);

// All of it for one level of `assets`: its scene and its solution file are there, the header
// reads, and the replay wins as recorded.
::testing::AssertionResult ReplaysToItsWin(const std::string& assets, const std::string& level);

// Every level `assets` ships a scene or a solution for, by number.
std::vector<std::string> LevelsToReplay(const std::string& assets);

}  // namespace haul::testing
