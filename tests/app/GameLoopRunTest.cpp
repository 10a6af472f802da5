// The game's loop as a player goes round it, through the real program: the level selection,
// level 1 won with its shipped solution, the results panel's menu button, and the selection
// again with level 2 open and level 1's stars shown. The run is made once in-process by a
// player that watches the screen (where the buttons are, when the level has started and
// ended), recorded, and the recording replayed by the program as a script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameServices.h"
#include "haul/input/ScriptedInput.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/ScreenPicture.h"
#include "level/k_LevelManager.h"
#include "trailer/k_EngancheCamion.h"

namespace haul::testing {
namespace {

nlohmann::json LastReport(const std::string& text) {
  const auto lastLine = text.rfind('\n', text.size() > 1 ? text.size() - 2 : 0);
  return nlohmann::json::parse(text.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
}

Vec2 Centre(Engine& engine, const char* path) {
  SceneObject* o = engine.FindObject(path);
  if (!o || !o->GetComponent<ScreenPicture>()) return Vec2(-1, -1);
  const Rect r = o->GetComponent<ScreenPicture>()->ScreenRect();
  return Vec2(std::round(r.x + r.width / 2), std::round(r.y + r.height / 2));
}

// A headless run from the level selection, recorded to `script`, long enough for the loop.
Options RecordingRun(Platform platform, const std::filesystem::path& script) {
  Options o;
  o.headless = true;
  o.scene = "main_menu";
  o.platform = platform;
  o.prefsPath = ":memory:";
  o.noAds = true;
  o.frames = 60 * 90;
  o.framesGiven = true;
  o.recordFile = script.string();
  return o;
}

// The recording replayed by the program from an empty store; the report of its end.
nlohmann::json Replay(const char* platform, const std::filesystem::path& script) {
  std::ostringstream out, err;
  const int code = Game::Main({"--headless", "--scene", "main_menu", "--platform", platform, "--prefs",
                               ":memory:", "--no-ads", "--input", script.string(), "--report"},
                              out, err);
  std::filesystem::remove(script);
  EXPECT_EQ(code, 0) << err.str();
  return LastReport(out.str());
}

TEST(GameLoopRun, SelectionLevelOneWonAndBackWithLevelTwoOpen) {
  std::string error;
  const auto solution =
      ScriptedInput::LoadFile(GameServices::SourceAssets() + "/solutions/level_1.txt", error);
  ASSERT_TRUE(solution) << error;
  const auto script =
      std::filesystem::temp_directory_path() / ("haul-test-" + std::to_string(::getpid()) + "-game-loop.txt");

  {
    Game game(RecordingRun(Platform::Android, script));
    std::ostringstream out, err;
    ASSERT_TRUE(game.Start(err)) << err.str();
    long long levelStart = -1, wonAt = -1, backAt = -1;
    Vec2 pressed(-1, -1);
    const auto tap = [&](const Game::EventSink& feed, Vec2 at) {
      feed(InputEvent::TouchEvent(7, TouchPhase::Began, at));
      pressed = at;
    };
    game.RunHeadless(out, err, [&](long long frame, Engine& engine, const Game::EventSink& feed) {
      if (pressed.x >= 0) {
        feed(InputEvent::TouchEvent(7, TouchPhase::Ended, pressed));
        pressed = Vec2(-1, -1);
        return true;
      }
      const std::string& scene = engine.sceneName();
      if (scene == "main_menu" && levelStart < 0 && frame == 5) tap(feed, Centre(engine, "Level1"));
      if (scene == "level_1" && levelStart < 0) levelStart = frame;
      if (scene == "level_1" && wonAt < 0) {
        for (const InputEvent& e : solution->EventsForFrame(frame - levelStart)) feed(e);
        SceneObject* m = engine.FindObject("LevelManager");
        if (m && m->GetComponent<k_LevelManager>()->outcome() != k_LevelManager::Outcome::Driving)
          wonAt = frame;
      }
      // The solution's fingers stay down after the win; a player lifts them, looks, and
      // presses the menu button.
      if (wonAt >= 0 && frame == wonAt + 30)
        for (int finger : {1, 2, 3, 4}) feed(InputEvent::TouchEvent(finger, TouchPhase::Ended, Vec2(1, 1)));
      if (wonAt >= 0 && frame == wonAt + 60) tap(feed, Centre(engine, "GUIResults/menu"));
      if (scene == "main_menu" && levelStart >= 0 && backAt < 0) backAt = frame;
      return backAt < 0 || frame < backAt + 10;
    });
    ASSERT_GE(levelStart, 0) << "the level button did not open level 1";
    ASSERT_GE(wonAt, 0) << "level 1 was not won";
    ASSERT_GE(backAt, 0) << "the menu button did not lead back to the selection";
  }

  const nlohmann::json r = Replay("android", script);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "main_menu");
  EXPECT_EQ(r["prefs"]["level2"], "unlocked") << r["prefs"].dump();
  EXPECT_EQ(r["prefs"]["level1star"], "3") << r["prefs"].dump();
  EXPECT_EQ(r["pictures"]["Level2"]["picture"], "BotonLevel2");
  EXPECT_EQ(r["pictures"]["Level1/Stars"]["picture"], "Stars_3");
  EXPECT_EQ(r["pictures"]["Level3"]["picture"], "BotonLevelCandado");
}

// The same loop on the desktop: the mouse opens the level and works the lever, the hitch
// button and the results panel; W and S are the pedals. Level 1 is a straight road, so no
// steering is needed: back onto the trailer, brake, hitch, and drive on into the goal.
TEST(GameLoopRun, OnTheDesktopWithMouseAndKeys) {
  const auto script = std::filesystem::temp_directory_path() /
                      ("haul-test-" + std::to_string(::getpid()) + "-desktop-loop.txt");
  {
    Game game(RecordingRun(Platform::Desktop, script));
    std::ostringstream out, err;
    ASSERT_TRUE(game.Start(err)) << err.str();
    enum class Step { Menu, Lever, Back, Brake, Hitch, Forward, Drive, Won, Done };
    Step step = Step::Menu;
    long long stepAt = 0, backAt = -1;
    Vec2 clicked(-1, -1);
    const auto click = [&](const Game::EventSink& feed, Vec2 at) {
      feed(InputEvent::MouseButtonEvent(at, true));
      clicked = at;
    };
    const auto key = [](const Game::EventSink& feed, Key k, bool down) {
      feed(InputEvent::KeyEvent(k, down));
    };
    game.RunHeadless(out, err, [&](long long frame, Engine& engine, const Game::EventSink& feed) {
      if (clicked.x >= 0) {
        feed(InputEvent::MouseButtonEvent(clicked, false));
        clicked = Vec2(-1, -1);
        return true;
      }
      const auto next = [&](Step s) {
        step = s;
        stepAt = frame;
      };
      const std::string& scene = engine.sceneName();
      SceneObject* truck = engine.FindObject("Truck");
      SceneObject* hitch = engine.FindObject("Truck/Hitch");
      const float speed = truck ? glm::length(truck->GetComponent<RigidBody>()->velocity) : 0;
      const k_EngancheCamion* coupling = hitch ? hitch->GetComponent<k_EngancheCamion>() : nullptr;
      switch (step) {
        case Step::Menu:
          if (frame == 5) click(feed, Centre(engine, "Level1"));
          if (scene == "level_1") next(Step::Lever);
          break;
        case Step::Lever:
          if (frame == stepAt + 5) {
            click(feed, Centre(engine, "GUIGameControls/kol"));
            next(Step::Back);
          }
          break;
        case Step::Back:
          if (frame == stepAt + 15) key(feed, Key::W, true);
          if (coupling && coupling->permitirEnganchar) {
            key(feed, Key::W, false);
            key(feed, Key::S, true);
            next(Step::Brake);
          }
          break;
        case Step::Brake:
          if (speed < 0.1f && frame > stepAt + 15) {
            key(feed, Key::S, false);
            click(feed, Centre(engine, "GUIGameControls/enganche"));
            next(Step::Hitch);
          }
          break;
        case Step::Hitch:
          if (coupling && coupling->enganchado && frame > stepAt + 15) {
            click(feed, Centre(engine, "GUIGameControls/kol"));
            next(Step::Forward);
          }
          break;
        case Step::Forward:
          if (frame == stepAt + 15) {
            key(feed, Key::W, true);
            next(Step::Drive);
          }
          break;
        case Step::Drive:
          if (k_LevelManager::gameEnded) {
            key(feed, Key::W, false);
            next(Step::Won);
          }
          break;
        case Step::Won:
          if (frame == stepAt + 60) click(feed, Centre(engine, "GUIResults/menu"));
          if (scene == "main_menu") {
            backAt = frame;
            next(Step::Done);
          }
          break;
        case Step::Done:
          return frame < backAt + 10;
      }
      return true;
    });
    ASSERT_EQ(step, Step::Done) << "stuck at step " << static_cast<int>(step);
  }

  const nlohmann::json r = Replay("desktop", script);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "main_menu");
  EXPECT_EQ(r["prefs"]["level2"], "unlocked") << r["prefs"].dump();
  EXPECT_EQ(r["pictures"]["Level2"]["picture"], "BotonLevel2");
  EXPECT_NE(r["pictures"]["Level1/Stars"]["picture"], "Stars_0");
}

}  // namespace
}  // namespace haul::testing
