#include "level/k_LevelManager.h"

#include <haul/core/Engine.h>

#include "level/LevelWin.h"

using levelwin::Show;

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
  startedAt_ = engine().time().time;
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
  const std::int32_t level = levelwin::LevelNumber(engine().sceneName());
  nextLevel = level + 1;  // never overflows: the largest int32 is not a level number
  gameEnded = true;
  // The last level that keeps stars and can be unlocked. It is the rule's own limit, fixed
  // with the preference keys, not the menus' count of levels.
  constexpr levelwin::Limits kLimits{22, 22};
  const int stars = levelwin::RecordWin(engine(), level, time, timeFor3Stars, timeFor2Stars, kLimits,
                                        {starsResult, resultLabel, GUIButtonNextLevel});
  if (Ended()) {
    outcome_ = Outcome::Won;
    stars_ = stars;
  }
}

void k_LevelManager::GameOver(std::string reason) {
  StopClock();
  if (Ended()) {
    outcome_ = Outcome::Lost;
    endReason_ = reason;
  }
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

bool k_LevelManager::Ended() {
  ++endings_;
  if (endings_ > 1) return false;
  endedAt_ = engine().time().time;
  return true;
}

double k_LevelManager::drivenSeconds() const {
  return (endedAt_ >= 0 ? endedAt_ : engine().time().time) - startedAt_;
}
