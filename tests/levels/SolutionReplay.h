#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SolutionFile.h"

// The shipped levels' solutions held to what their headers say (the header and the replay
// are the automatic driver's: SolutionFile.h).
namespace haul::testing {

using autodriver::LevelRun;
using autodriver::ParseSolutionHeader;
using autodriver::ReplayLevel;
using autodriver::SolutionHeader;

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
