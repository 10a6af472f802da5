#include "level/k_LevelManager.h"

#include <charconv>
#include <limits>
#include <optional>

#include <haul/core/Engine.h>
#include <haul/prefs/PreferenceStore.h>

#include "shell/PrefKeys.h"
#include "shell/k_GameManager.h"

namespace {

// Stands for a level number that cannot be read: below every counted level, so a win there
// writes no key, and nextLevel (-1 + 1) points at no level.
constexpr std::int32_t kNotALevel = -1;

// The last level that keeps stars and can be unlocked. It is the rule's own limit, fixed with
// the preference keys, not the menus' count of levels.
constexpr std::int32_t kLastCountedLevel = 22;

void Show(haul::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The whole piece must be a decimal int32 (an optional leading '-'); anything else, and the
// largest int32, which has no next level, read as no number at all.
std::optional<std::int32_t> ParseLevelNumber(std::string_view id) {
  if (id.empty() || id == "-") return std::nullopt;
  std::int32_t n = 0;
  const char* end = id.data() + id.size();
  const auto [at, error] = std::from_chars(id.data(), end, n);
  if (error != std::errc() || at != end) return std::nullopt;
  if (n == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return n;
}

const char* StarMessage(int stars, bool english) {
  if (english) return stars == 3 ? "Excellent!" : stars == 2 ? "Good job!" : "Could be better...";
  return stars == 3 ? "Mukemmel!" : stars == 2 ? "Guzel! Fena degil" : "Daha iyisini yapabilirsiniz...";
}

}  // namespace

void k_LevelManager::Fields(haul::FieldTable<k_LevelManager>& t) {
  t.Field("lastik", &k_LevelManager::lastik)
      .Field("kol", &k_LevelManager::kol)
      .Field("GUIGameControls", &k_LevelManager::GUIGameControls)
      .Field("GUIResults", &k_LevelManager::GUIResults)
      .Field("GUIButtonNextLevel", &k_LevelManager::GUIButtonNextLevel)
      .Field("TimerLabel", &k_LevelManager::TimerLabel)
      .Field("time", &k_LevelManager::time)
      .Range(0, std::numeric_limits<std::int32_t>::max())
      .Field("timeFor3Stars", &k_LevelManager::timeFor3Stars)
      .Field("timeFor2Stars", &k_LevelManager::timeFor2Stars)
      .Field("starsResult", &k_LevelManager::starsResult)
      .Field("resultLabel", &k_LevelManager::resultLabel)
      .Field("tcamera", &k_LevelManager::tcamera)
      .Field("tpause", &k_LevelManager::tpause);
}

void k_LevelManager::ResetClassValues() {
  nextLevel = 0;
  gameEnded = false;
}

void k_LevelManager::Start() {
  StartClock();
  gameEnded = false;
}

void k_LevelManager::StartClock() {
  // On game time, so the pause menu (time scale 0) stops the countdown too.
  InvokeRepeating("Clock", 1, 1, [this] { Clock(); });
}

void k_LevelManager::StopClock() {
  CancelInvoke("Clock");
}

void k_LevelManager::Clock() {
  // A clock set below zero in code stops at the smallest int rather than wrap round to the
  // largest; it has timed out long before.
  if (time > std::numeric_limits<std::int32_t>::min()) time -= 1;
  if (TimerLabel) TimerLabel->text = std::to_string(time);
  if (time <= 0) {
    StopClock();
    GameOver("Time Out!");
  }
}

std::string k_LevelManager::LevelId(std::string_view name) {
  const std::size_t first = name.find('_');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = name.substr(first + 1);
  return std::string(rest.substr(0, rest.find('_')));
}

void k_LevelManager::Win() {
  Show(lastik, false);
  Show(kol, false);
  StopClock();
  Show(tpause, false);
  Show(tcamera, false);
  Show(GUIGameControls, false);
  Show(GUIResults, true);

  // A scene outside the numbered levels still shows its result, but counts for nothing.
  const std::int32_t level = ParseLevelNumber(LevelId(engine().sceneName())).value_or(kNotALevel);
  nextLevel = level + 1;  // never overflows: the largest int32 is not a level number
  gameEnded = true;

  const int stars = time >= timeFor3Stars ? 3 : time >= timeFor2Stars ? 2 : 1;
  haul::PreferenceStore& prefs = engine().prefs();
  // The last win counts, not the best one.
  if (level >= 1 && level <= kLastCountedLevel)
    prefs.SetString(prefkeys::LevelStarKey(level), std::to_string(stars));

  if (starsResult) starsResult->texture = engine().resources().LoadPicture("Stars_" + std::to_string(stars));

  const bool english = prefkeys::IsEnglish(prefs.GetString(prefkeys::kDil, ""));
  if (resultLabel) resultLabel->text = StarMessage(stars, english);

  if (level != kNotALevel && level == k_GameManager::totalLevels) {
    if (resultLabel)
      resultLabel->text = english ? "You've unlocked all levels!" : "Tebrikler! Tum leveleri bitirdiniz..";
    Show(GUIButtonNextLevel, false);
  } else if (level >= 0 && level < kLastCountedLevel) {
    prefs.SetString(prefkeys::LevelKey(level + 1), "unlocked");
  }
}

void k_LevelManager::GameOver(std::string reason) {
  StopClock();
  if (resultLabel) resultLabel->text = std::move(reason);
  Show(tpause, false);
  Show(tcamera, false);
  Show(kol, false);
  Show(lastik, false);
  Show(GUIGameControls, false);
  Show(GUIResults, true);
  Show(GUIButtonNextLevel, false);
  gameEnded = true;
}
