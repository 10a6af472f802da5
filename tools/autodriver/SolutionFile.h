#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A level's recorded solution, assets/solutions/level_N.txt: touches on the phone's controls
// after a header of comment lines that says what the recorded run did:
//   # solution for level_N, made by the automatic driver
//   # won 3 stars in 41.23 s
// (stars 1 to 3; game seconds from the level's start to the win, two decimals). The driver
// writes it; the driver's own check and the level tests read it and replay it as CI does:
//   haul --headless --scene level_N --platform android --input FILE --prefs :memory: --report
namespace autodriver {

struct SolutionHeader {
  std::string level;  // "level_N"
  int stars = 0;
  double seconds = 0;
};

// The header's lines for a solution of `level`, each ending in a line break.
std::string SolutionHeaderText(const SolutionHeader& header);

// The header of a solution's text: its leading comment lines, before the first event. A
// missing or malformed line is an error "FILE:LINE: what".
std::optional<SolutionHeader> ParseSolutionHeader(std::string_view text, const std::string& file,
                                                  std::string& error);

// How a replay went: the program's exit code, its error output and its report (the last
// line of its output; discarded JSON when there is none).
struct LevelRun {
  int code = 0;
  std::string err;
  nlohmann::json report;
};

// Replays `solution` in `level`, in this process, exactly as the command above does; `assets`
// may be empty (the game's own data). A `screen` ("WxH") replays a script made for that
// screen, with `--screen`.
LevelRun ReplayLevel(const std::string& assets, const std::string& level,
                     const std::filesystem::path& solution, const std::string& screen = "");

}  // namespace autodriver
