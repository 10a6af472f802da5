/*
 * Reads a level's number from its scene name and carries a win through in one pass: stars from the
 * time left, then the star key, the picture and message, and last the unlocking. The limits govern
 * only what is written to the preferences, so a win outside them still shows its stars and returns
 * them.
 */
#include "level/LevelWin.h"

#include <charconv>
#include <limits>
#include <string>

#include <haul/prefs/PreferenceStore.h>

#include "level/k_LevelManager.h"
#include "shell/PrefKeys.h"
#include "shell/k_GameManager.h"

namespace levelwin {

namespace {

const char* StarMessage(int stars, bool english) {
  if (english) return stars == 3 ? "Excellent!" : stars == 2 ? "Good job!" : "Could be better...";
  return stars == 3 ? "Mukemmel!" : stars == 2 ? "Guzel! Fena degil" : "Daha iyisini yapabilirsiniz...";
}

}  // namespace

std::int32_t LevelNumber(std::string_view sceneName) {
  const std::string id = k_LevelManager::LevelId(sceneName);
  if (id.empty() || id == "-") return kNotALevel;
  std::int32_t n = 0;
  const char* end = id.data() + id.size();
  const auto [at, error] = std::from_chars(id.data(), end, n);
  // from_chars stops at the first character that does not fit a number, so "12a" leaves at short
  // of end and is refused.
  if (error != std::errc() || at != end) return kNotALevel;
  if (n == std::numeric_limits<std::int32_t>::max()) return kNotALevel;
  return n;
}

int RecordWin(haul::Engine& engine, std::int32_t level, std::int32_t secondsLeft, std::int32_t timeFor3Stars,
              std::int32_t timeFor2Stars, Limits limits, const Result& show) {
  // With 40 and 20 as the limits, 40 seconds left earn 3 stars, 39 earn 2 and 19 earn 1; no win
  // earns none.
  const int stars = secondsLeft >= timeFor3Stars ? 3 : secondsLeft >= timeFor2Stars ? 2 : 1;
  haul::PreferenceStore& prefs = engine.prefs();
  // The last win counts, not the best one.
  if (level >= 1 && level <= limits.lastStarred)
    prefs.SetString(prefkeys::LevelStarKey(level), std::to_string(stars));

  if (show.starsResult)
    show.starsResult->texture = engine.resources().LoadPicture("Stars_" + std::to_string(stars));

  const bool english = prefkeys::IsEnglish(prefs.GetString(prefkeys::kDil, ""));
  if (show.resultLabel) show.resultLabel->text = StarMessage(stars, english);

  if (level != kNotALevel && level == k_GameManager::totalLevels) {
    if (show.resultLabel)
      show.resultLabel->text =
          english ? "You've unlocked all levels!" : "Tebrikler! Tum leveleri bitirdiniz..";
    Show(show.nextLevelButton, false);
  } else if (level >= 0 && level < limits.lastUnlocked) {
    // With lastUnlocked at 10, a win on 9 opens 10 and a win on 10 opens nothing.
    prefs.SetString(prefkeys::LevelKey(level + 1), "unlocked");
  }
  return stars;
}

}  // namespace levelwin
