#pragma once

#include <cstdint>
#include <string_view>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/render/ScreenText.h>

// What every kind of win does once the driving screen is put away: grade the stars from the
// seconds left, keep them and open the next level in the preference store, and show the
// stars and the message. The level manager and the win result manager differ only in the
// levels that keep stars and unlock the next one.
namespace levelwin {

// Stands for a level number that cannot be read from the scene name: below every counted
// level, so a win there writes no key, and the next level (-1 + 1) is no level.
inline constexpr std::int32_t kNotALevel = -1;

// The number in a scene name "level_N": the whole piece after the first "_" up to the next
// one must be a decimal int32 (an optional leading '-'). Anything else, and the largest
// int32, which has no next level, is kNotALevel.
std::int32_t LevelNumber(std::string_view sceneName);

struct Limits {
  std::int32_t lastStarred;   // star keys are kept for levels 1 to this
  std::int32_t lastUnlocked;  // a win unlocks the next level up to this one
};

struct Result {
  haul::ScreenPicture* starsResult = nullptr;
  haul::ScreenText* resultLabel = nullptr;
  haul::SceneObject* nextLevelButton = nullptr;
};

// Grades, stores and shows a win of `level` with `secondsLeft` on the clock; the last level
// of the game (`totalLevels`) shows the all-levels message and hides the next-level button
// instead of unlocking. Returns the stars.
int RecordWin(haul::Engine& engine, std::int32_t level, std::int32_t secondsLeft, std::int32_t timeFor3Stars,
              std::int32_t timeFor2Stars, Limits limits, const Result& show);

// Shows or hides an object that a scene may leave out.
inline void Show(haul::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace levelwin
