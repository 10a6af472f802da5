// The goal, the forbidden zones and the load: a body of a chosen name dropped into a goal or a
// zone, or the load dropped onto a slab of a chosen name, on a small bench.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "haul/render/ScreenText.h"
#include "level/k_LevelManager.h"
#include "support/TestWorld.h"

namespace {

using haul::testing::TestWorld;
using Prefs = std::map<std::string, std::string>;

constexpr const char* kEnglishCargo = "Cargo !! Crashed !";
constexpr const char* kTurkishCargo = "Yuk Kamyondan Dustu !!";

struct Bench {
  const char* slab = "Ground";  // what everything lands on
  bool solidZone = false;       // the zone a low block instead of a volume over the ground
  const char* body = "BoxCollider";
  const char* dropAt = "[0, 4, 0]";  // above the goal; the zone is at x 20
  bool cargo = false;                // the body is a load: a body with its collider below it
};

// A manager whose results panel holds the label and the next button; the ground; a goal
// volume; a zone; one body falling.
std::string BenchScene(const Bench& b) {
  const std::string zone = b.solidZone ? R"({"name": "yasak", "position": [20, 0.25, 0], "components": [
          {"type": "BoxCollider", "size": [4, 0.5, 4]}, {"type": "yasak", "levelManager": "LevelManager"}]})"
                                       : R"({"name": "yasak", "position": [20, 1.5, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]},
          {"type": "yasak", "levelManager": "LevelManager"}]})";
  const std::string body =
      b.cargo ? std::string(R"({"name": ")") + b.body + R"(", "position": )" + b.dropAt +
                    R"(, "components": [
          {"type": "RigidBody", "mass": 300}, {"type": "k_yeredustu", "levelManager": "LevelManager"}],
          "children": [{"name": "Acoplado", "components": [{"type": "BoxCollider"}]}]})"
              : std::string(R"({"name": ")") + b.body + R"(", "position": )" + b.dropAt +
                    R"(, "components": [{"type": "RigidBody", "mass": 100}, {"type": "BoxCollider"}]})";
  return std::string(R"({"objects": [
    {"name": "LevelManager", "tag": "LevelManager", "components": [
      {"type": "k_LevelManager", "resultLabel": "Label", "GUIResults": "Results",
       "GUIButtonNextLevel": "Results/Next", "time": 90, "timeFor3Stars": 60, "timeFor2Stars": 30}]},
    {"name": "Label", "components": [{"type": "ScreenText"}]},
    {"name": "Results", "active": false, "children": [{"name": "Next"}]},
    {"name": ")") +
         b.slab +
         R"(", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "Goal", "position": [0, 1.5, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]},
      {"type": "finish", "levelManager": "LevelManager"}]},
    )" + zone +
         ",\n    " + body + "\n  ]}";
}

// One bench, loaded and started.
class BenchWorld {
 public:
  explicit BenchWorld(const Bench& b, std::optional<const char*> dil = {},
                      const std::string& scene = "level_3") {
    if (dil) w.prefs().SetString("dil", *dil);
    EXPECT_TRUE(w.LoadText(BenchScene(b), scene)) << w.loader().lastError();
    w.Run(1);  // the manager has started, and cleared gameEnded
  }
  void Fall() { w.Run(90); }  // far enough to land, and time to settle
  k_LevelManager& manager() { return w.Get<k_LevelManager>("LevelManager"); }
  const std::string& Result() { return w.Get<haul::ScreenText>("Label").text; }
  bool Active(std::string_view path) { return w.Object(path).activeInHierarchy(); }
  Prefs AllPrefs() {
    Prefs out;
    for (const auto& e : w.prefs().Entries())
      if (const auto* text = std::get_if<std::string>(&e.value)) out[e.key] = *text;
    return out;
  }

  TestWorld w;
};

TEST(GoalAndHazardTest, OnlyTheVehiclePartEnteringTheGoalWinsTheLevel) {
  struct Case {
    const char* body;
    bool wins;
  };
  for (const Case c : {Case{"BoxCollider", true}, Case{"Acoplado", false}, Case{"Truck", false},
                       Case{"boxcollider", false}, Case{"BoxCollider ", false}}) {
    SCOPED_TRACE(c.body);
    Bench b;
    b.body = c.body;
    BenchWorld w(b);
    w.Fall();
    EXPECT_EQ(k_LevelManager::gameEnded, c.wins);
    if (c.wins) {
      // The manager's own win: stars, the next level unlocked, the results shown.
      EXPECT_EQ(w.Result(), "Mukemmel!");
      EXPECT_EQ(w.AllPrefs(), (Prefs{{"level3star", "3"}, {"level4", "unlocked"}}));
      EXPECT_EQ(k_LevelManager::nextLevel, 4);
      EXPECT_TRUE(w.Active("Results"));
      EXPECT_FALSE(w.manager().IsInvoking("Clock"));
    } else {
      EXPECT_EQ(w.Result(), "");
      EXPECT_TRUE(w.AllPrefs().empty());
      EXPECT_TRUE(w.manager().IsInvoking("Clock"));
    }
  }
}

TEST(GoalAndHazardTest, AfterACrashTheGoalDoesNothing) {
  BenchWorld w({});
  w.manager().GameOver("Oh no, you have crashed !!");
  w.Fall();
  EXPECT_EQ(w.Result(), "Oh no, you have crashed !!");
  EXPECT_TRUE(w.AllPrefs().empty()) << "no stars, nothing unlocked";
  EXPECT_EQ(k_LevelManager::nextLevel, 0);
  EXPECT_FALSE(w.Active("Results/Next"));
}

TEST(GoalAndHazardTest, TheVehiclePartTouchingAZoneEndsTheLevelWithItsMessageInEitherLanguage) {
  for (const bool solid : {false, true}) {
    const char* kind = solid ? "solid zone" : "zone volume";
    for (const std::optional<const char*> dil : {std::optional<const char*>("eng"), {"tr"}, {}}) {
      SCOPED_TRACE(testing::Message() << kind << ", dil " << dil.value_or("unset"));
      Bench b;
      b.solidZone = solid;
      b.dropAt = "[20, 4, 0]";
      BenchWorld w(b, dil);
      w.Fall();
      EXPECT_TRUE(k_LevelManager::gameEnded);
      EXPECT_EQ(w.Result(), "Crashed !");
      EXPECT_TRUE(w.Active("Results"));
      EXPECT_FALSE(w.Active("Results/Next"));
      EXPECT_EQ(w.AllPrefs().count("level3star"), 0u);
    }
    SCOPED_TRACE(testing::Message() << kind << ", another part");
    Bench b;
    b.solidZone = solid;
    b.body = "Acoplado";
    b.dropAt = "[20, 4, 0]";
    BenchWorld w(b);
    w.Fall();
    EXPECT_FALSE(k_LevelManager::gameEnded);
    EXPECT_EQ(w.Result(), "");
  }
}

// The load falls through a zone's volume on its way down: only what it lands on counts.
TEST(GoalAndHazardTest, TheLoadLandingOnTheGroundOrAZoneEndsTheLevelInThePlayersLanguage) {
  struct Case {
    const char* slab;
    std::optional<const char*> dil;
    const char* result;  // "" for no end
  };
  const Case cases[] = {
      {"Terrain", "eng", kEnglishCargo},
      {"Terrain", "tr", kTurkishCargo},
      {"Terrain", {}, kTurkishCargo},
      {"Terrain", "ENG", kTurkishCargo},
      {"yasak", "eng", kEnglishCargo},
      {"yasak", "tr", kTurkishCargo},
      {"road", "eng", ""},
      {"Acoplado", "eng", ""},
      {"BoxCollider", "eng", ""},
      {"Ground", "eng", ""},
      {"terrain", "eng", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "onto " << c.slab << ", dil " << c.dil.value_or("unset"));
    Bench b;
    b.slab = c.slab;
    b.cargo = true;
    b.body = "yuk";
    b.dropAt = "[20, 4, 0]";
    BenchWorld w(b);
    // Set after the level started: the language is read when the load lands.
    if (c.dil) w.w.prefs().SetString("dil", *c.dil);
    w.Fall();
    EXPECT_EQ(w.Result(), c.result);
    EXPECT_EQ(k_LevelManager::gameEnded, *c.result != '\0');
  }
}

TEST(GoalAndHazardTest, AfterAWinTheLoadOnTheGroundDoesNothing) {
  Bench b;
  b.slab = "Terrain";
  b.cargo = true;
  b.body = "yuk";
  b.dropAt = "[-20, 4, 0]";
  BenchWorld w(b, "eng");
  w.manager().Win();
  w.Fall();
  EXPECT_EQ(w.Result(), "Excellent!");
  EXPECT_EQ(w.AllPrefs(), (Prefs{{"dil", "eng"}, {"level3star", "3"}, {"level4", "unlocked"}}));
  EXPECT_TRUE(w.Active("Results/Next"));
}

// The trailer's own load in the practice yard: set down beside the trailer, it lands on the
// yard's terrain.
TEST(GoalAndHazardTest, TheYardsLoadOffTheTrailerEndsTheLevel) {
  TestWorld w;
  w.Load("level_0");
  w.Object("Acoplado/Upright/yuk").transform().localPosition += haul::Vec3(4, 0, 0);
  w.Run(90);
  EXPECT_TRUE(k_LevelManager::gameEnded);
  EXPECT_EQ(w.Get<haul::ScreenText>("GUIResults/ResultLabel").text, kTurkishCargo);
}

}  // namespace
