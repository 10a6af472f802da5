#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/render/ScreenText.h>
#include <haul/scene/FieldTable.h>

// Runs one level: the countdown, and the end of the drive as a win (stars, unlocking the
// next level) or a loss (time out, crash). The level's number comes from the scene name,
// "level_N".
class k_LevelManager : public haul::BehaviourOf<k_LevelManager> {
 public:
  // How the drive ended, kept for the run report and the tools that replay levels.
  enum class Outcome { Driving, Won, Lost };
  haul::SceneObject* lastik = nullptr;              // the steering wheel
  haul::SceneObject* kol = nullptr;                 // the gear lever
  haul::SceneObject* GUIGameControls = nullptr;     // the driving controls
  haul::SceneObject* GUIResults = nullptr;          // the results panel
  haul::SceneObject* GUIButtonNextLevel = nullptr;  // on the results panel
  haul::ScreenText* TimerLabel = nullptr;
  std::int32_t time = 30;          // seconds left
  std::int32_t timeFor3Stars = 0;  // seconds left at least, for three stars
  std::int32_t timeFor2Stars = 0;  // seconds left at least, for two stars
  haul::ScreenPicture* starsResult = nullptr;
  haul::ScreenText* resultLabel = nullptr;
  haul::SceneObject* tcamera = nullptr;  // the camera button
  haul::SceneObject* tpause = nullptr;   // the pause button

  // The level the results panel's next button opens: the one after the last level won, or 0
  // after a win in a scene that is not a numbered level.
  static inline std::int32_t nextLevel = 0;
  // True from a win or loss until the next level starts; the controls stop reacting then.
  static inline bool gameEnded = false;
  // Back to the values a fresh process starts with.
  static void ResetClassValues();

  static void Fields(haul::FieldTable<k_LevelManager>& t);

  void Start() override;

  void Win();
  void GameOver(std::string reason);
  void Clock();
  void StartClock();
  void StopClock();

  // The part of a scene name after the first "_" up to the next one ("level_7" -> "7");
  // "" when the name has no "_".
  static std::string LevelId(std::string_view name);

  Outcome outcome() const { return outcome_; }
  // The message a loss showed ("Time Out!", "Crashed !", ...); empty otherwise.
  const std::string& endReason() const { return endReason_; }
  int stars() const { return stars_; }  // 1 to 3 after a win, else 0
  // Game seconds from the level's start to its end (or until now while driving).
  double drivenSeconds() const;
  // How many times the level was ended: a second ending (a loss reported after the win) is
  // counted but does not change the outcome.
  int endings() const { return endings_; }

 private:
  // Counts an ending; true for the first, which fixes the outcome and its time.
  bool Ended();
  int endings_ = 0;
  Outcome outcome_ = Outcome::Driving;
  std::string endReason_;
  int stars_ = 0;
  double startedAt_ = 0;
  double endedAt_ = -1;
};
