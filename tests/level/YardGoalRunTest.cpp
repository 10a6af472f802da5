// The practice yard played to its end by the program itself, on a phone, from a scripted
// input file: back onto the trailer, hitch it, and drive either into the goal bay or into the
// forbidden zone beside the route. The script is made by driving the same legs in a test world
// first, so each leg can run until what it waits for has happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "haul/render/ScreenPicture.h"
#include "level/k_LevelManager.h"
#include "support/ScriptedDriver.h"
#include "support/TestWorld.h"
#include "truck/t_kontrolmobile.h"

namespace {

using namespace haul::testing;

// A phase of the drive, run until `until` holds or its frames are used up.
struct Leg {
  Phase phase;
  std::function<bool(TestWorld&)> until = nullptr;
};

const char* PhaseName(haul::TouchPhase p) {
  switch (p) {
    case haul::TouchPhase::Began:
      return "began";
    case haul::TouchPhase::Moved:
      return "moved";
    case haul::TouchPhase::Ended:
      return "ended";
    case haul::TouchPhase::Canceled:
      return "canceled";
    case haul::TouchPhase::Stationary:
      break;
  }
  return nullptr;
}

bool InReach(TestWorld& w) {
  return w.Get<haul::ScreenPicture>("GUIGameControls/enganche").enabled();
}
bool Ended(TestWorld& /*w*/) {
  return k_LevelManager::gameEnded;
}
float TruckX(TestWorld& w) {
  return w.Object("Truck").transform().position().x;
}
float TruckZ(TestWorld& w) {
  return w.Object("Truck").transform().position().z;
}

// Drives the legs in a test world of the yard and returns them as a scripted input file's
// lines; a stationary finger needs no line. Fails the test when a leg that waits for
// something runs out of frames first.
std::string ScriptOf(const std::vector<Leg>& legs, int* frames = nullptr) {
  TestWorld w;
  w.Load("level_0");
  ScriptedDriver hands(haul::Platform::Android, w.Get<t_kontrolmobile>("GUIGameControls/lastik"));
  std::ostringstream script;
  int frame = 0;
  for (const Leg& leg : legs) {
    int n = 0;
    for (; n < leg.phase.frames && !(leg.until && leg.until(w)); ++n, ++frame) {
      const haul::InputSnapshot s = hands.Next(leg.phase, n);
      for (const haul::Touch& t : s.touches)
        if (const char* phase = PhaseName(t.phase))
          script << frame << " touch " << t.fingerId << " " << phase << " " << t.position.x << " "
                 << t.position.y << "\n";
      w.Run(1, s);
    }
    EXPECT_TRUE(!leg.until || leg.until(w)) << "\"" << leg.phase.what << "\" ran out of frames";
  }
  if (frames) *frames = frame;
  return script.str();
}

// Where the truck's middle is when the brake goes on: the rig rolls on a few metres, and the
// trailer's deck reaches the goal's volume on the way.
constexpr float kBrakeAt = 80;

// Reverse until the button offers the hitch, tap it, lever forward.
std::vector<Leg> HitchUp() {
  return {
      {{"into reverse", 3, Pedal::None, kHandsOff, Tap::Lever}},
      {{"back under the kingpin", 600, Pedal::Gas}, InReach},
      {{"hitch", 3, Pedal::None, kHandsOff, Tap::Hitch}},
      {{"into forward", 3, Pedal::None, kHandsOff, Tap::Lever}},
  };
}

// Hitched, then straight out along the yard and braking into the goal bay until it wins.
std::vector<Leg> IntoTheBay() {
  std::vector<Leg> legs = HitchUp();
  legs.push_back({{"out along the yard to the bay", 1800, Pedal::Gas},
                  [](TestWorld& w) { return TruckZ(w) > kBrakeAt; }});
  legs.push_back({{"brake into the bay", 600, Pedal::Brake}, Ended});
  return legs;
}

struct Played {
  int code = 0;
  std::string err;
  nlohmann::json report;

  const std::string& Text(const std::string& path) const {
    static const std::string none = "(not shown)";
    return report["texts"].contains(path) ? report["texts"][path].get_ref<const std::string&>() : none;
  }
  bool Active(const std::string& path) const { return report["objects"][path]["active"].get<bool>(); }
  float Z(const std::string& path) const { return report["objects"][path]["position"][2].get<float>(); }
};

// The program, headless on a phone, playing the script for `frames` frames.
Played Play(const std::string& script, int frames) {
  const auto file =
      std::filesystem::temp_directory_path() / ("haul-yard-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << script;
  std::ostringstream out, err;
  Played r;
  r.code =
      haul::Game::Main({"--headless", "--platform", "android", "--scene", "level_0", "--frames",
                        std::to_string(frames), "--input", file.string(), "--prefs", ":memory:", "--report"},
                       out, err);
  std::filesystem::remove(file);
  r.err = err.str();
  std::string text = out.str();
  text.erase(0, text.rfind('\n', text.size() - 2) + 1);
  r.report = nlohmann::json::parse(text, nullptr, false);
  return r;
}

// The run ended with this message on the results panel, no next-level button (level 0 counts
// as the last level before a menu has been seen, and a loss offers none) and nothing stored.
void ExpectEnded(const Played& r, const std::string& message) {
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(r.report.is_object());
  EXPECT_EQ(r.report["gameEnded"], true);
  EXPECT_EQ(r.Text("GUIResults/ResultLabel"), message);
  EXPECT_TRUE(r.Active("GUIResults"));
  EXPECT_FALSE(r.Active("GUIResults/siguiente"));
  EXPECT_TRUE(r.report["prefs"].empty()) << r.report["prefs"].dump();
}

// Straight out of the yard after hitching and into the bay, braking on the way in: the goal
// has the trailer before the rig stops, and the brake held when the controls go keeps it there.
// Level 0 keeps no stars; with no menu seen yet it counts as the last level, so the panel
// shows the all-levels message instead of a next-level button.
TEST(YardGoalRun, HitchedAndDrivenStraightIntoTheBayTheLevelIsWon) {
  std::vector<Leg> legs = IntoTheBay();
  legs.push_back({{"stand", 120}});
  const std::string script = ScriptOf(legs);
  ASSERT_FALSE(::testing::Test::HasFailure()) << script.substr(0, 400);

  const Played r = Play(script, 60 * 40);
  ASSERT_NO_FATAL_FAILURE(ExpectEnded(r, "Tebrikler! Tum leveleri bitirdiniz.."));
  EXPECT_EQ(r.report["pictures"]["GUIResults/yildiz"]["picture"], "Stars_3") << "well inside the time";
  EXPECT_FALSE(r.Active("GUIGameControls"));
  // Stopped with the whole rig between the bay's entry line and the warehouse.
  const float bay = r.Z("GoalBay"), entry = bay - 10, wall = bay + 14;
  EXPECT_GT(r.Z("Acoplado/Upright/TailLightLeft"), entry);
  EXPECT_LT(r.Z("Truck/Bumper"), wall);
}

// Out along the yard, then a gentle turn off the line to the right, into the zone.
TEST(YardGoalRun, DrivenIntoTheForbiddenZoneTheLevelEndsWithTheZonesMessage) {
  std::vector<Leg> legs = HitchUp();
  legs.push_back({{"out along the yard", 1800, Pedal::Gas}, [](TestWorld& w) { return TruckZ(w) > 40; }});
  legs.push_back({{"bear right", 600, Pedal::Gas, 90}, [](TestWorld& w) { return TruckX(w) > 5; }});
  legs.push_back({{"straight on", 900, Pedal::Gas}, Ended});
  const std::string script = ScriptOf(legs);
  ASSERT_FALSE(::testing::Test::HasFailure()) << script.substr(0, 400);

  const Played r = Play(script, 60 * 40);
  ASSERT_NO_FATAL_FAILURE(ExpectEnded(r, "Crashed !"));
}

// After the win, the restart button on the results panel: the attempt is counted, the
// interstitial prepared when the level started comes up first (the first attempt is one that
// shows it), and closing it lets the level start again.
TEST(YardGoalRun, RestartingFromTheResultsCountsTheAttemptAndPlaysTheLevelAgain) {
  int end = 0;
  std::string script = ScriptOf(IntoTheBay(), &end);
  ASSERT_FALSE(::testing::Test::HasFailure()) << script.substr(0, 400);
  // The foot comes off the brake; then the restart button's middle on a 1280 x 720 screen
  // (x 555, y 180, 196.9 square).
  script += std::to_string(end + 5) + " touch 4 ended 955 90\n";
  script += std::to_string(end + 10) + " touch 9 began 653 278\n" + std::to_string(end + 11) +
            " touch 9 ended 653 278\n";

  const Played advert = Play(script, end + 200);
  ASSERT_EQ(advert.code, 0) << advert.err;
  EXPECT_EQ(advert.report["prefs"]["carpma"], 1);
  const auto& shown = advert.report["ads"]["interstitial"];
  ASSERT_TRUE(shown.is_object()) << advert.report["ads"].dump();
  ASSERT_TRUE(shown["closeButton"].is_array()) << "closable after two seconds";
  EXPECT_TRUE(advert.Active("GUIResults")) << "the level waits behind the advertisement";

  const auto& close = shown["closeButton"];
  const float x = close[0].get<float>() + close[2].get<float>() / 2,
              y = close[1].get<float>() + close[3].get<float>() / 2;
  script += std::to_string(end + 200) + " touch 9 began " + std::to_string(x) + " " + std::to_string(y) +
            "\n" + std::to_string(end + 201) + " touch 9 ended " + std::to_string(x) + " " +
            std::to_string(y) + "\n";
  const Played again = Play(script, end + 240);
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_TRUE(again.report["ads"]["interstitial"].is_null()) << again.report["log"].dump();
  EXPECT_EQ(again.report["scene"], "level_0");
  EXPECT_EQ(again.report["gameEnded"], false) << "a fresh start";
  EXPECT_FALSE(again.Active("GUIResults"));
  EXPECT_TRUE(again.Active("GUIGameControls"));
  EXPECT_EQ(again.report["prefs"]["carpma"], 1);
  EXPECT_NEAR(again.Z("Truck"), 0, 0.5) << "back at the start";
}

}  // namespace
