#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The levels a game's data folder ships: every scene "level_N" with N from 1 (the practice
// yard, level_0, is not one of them). The checker and the solution replays both start here,
// so a level added to the folder is checked and replayed without a word elsewhere.
namespace haul::levelcheck {

// N of a name "level_N" for a level (N >= 1, in decimal without leading zeros); else nothing.
std::optional<int> LevelNumber(std::string_view name);

// The names of the level scenes in `assets`/scenes, by number; none when the folder is missing.
std::vector<std::string> LevelScenes(const std::filesystem::path& assets);

}  // namespace haul::levelcheck
