/*
 * Finds level scenes by file name alone, without opening them, and orders them by the number in
 * the name.
 */
#include "levelcheck/LevelScenes.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace haul::levelcheck {

std::optional<int> LevelNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "level_";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size());
  // Refusing a leading zero drops "level_0" and also "level_01", so no number has two spellings.
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int n = 0;
  // The whole rest must be a number that fits an int: "level_12b" stops at the b and is refused.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

std::vector<std::string> LevelScenes(const std::filesystem::path& assets) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(assets / "scenes", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.extension() != ".json") continue;
    const std::string name = p.stem().string();
    if (const auto n = LevelNumber(name)) found.emplace_back(*n, name);
  }
  // Sorting on the number puts level_2 before level_10, which sorting by name would not.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [n, name] : found) names.push_back(std::move(name));
  return names;
}

}  // namespace haul::levelcheck
