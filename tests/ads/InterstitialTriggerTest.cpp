// When interstitials are prepared and shown: the loader's and the shower's decisions on the
// attempt counts, the show routine's wait, and a result button's step that leaves the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "AdsAssets.h"
#include "ads/a_reklamgoster.h"
#include "ads/a_reklamiste.h"
#include "haul/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

constexpr const char* kLoader =
    R"({"objects": [{"name": "Loader", "components": [{"type": "a_reklamiste"}]}]})";
// The loader, and the shower waiting inactive for a result button.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Loader", "components": [{"type": "a_reklamiste"}]},
  {"name": "Shower", "active": false, "components": [{"type": "a_reklamgoster"}]},
  {"name": "Button", "components": [{"type": "ResultButton", "reklamgosterr": "Shower"}]}
]})";
constexpr int kLoadFrames = 95;  // past the settings' 1.5 s of loading at 60 frames a second

// Leaves the level as a result button does, all in one step of the frame pass: activates the
// shower, counts the attempt, then asks for the next scene.
class ResultButton : public BehaviourOf<ResultButton> {
 public:
  SceneObject* reklamgosterr = nullptr;
  std::int32_t attempts = 1;  // what the button stores in "carpma"
  bool press = false;

  static void Fields(FieldTable<ResultButton>& t) {
    t.Field("reklamgosterr", &ResultButton::reklamgosterr).Field("attempts", &ResultButton::attempts);
  }
  void Update() override {
    if (!std::exchange(press, false)) return;
    reklamgosterr->SetActive(true);
    engine().prefs().SetInt("carpma", attempts);
    engine().LoadScene("ads_menu");
  }
};

struct Counts {
  std::optional<std::int32_t> carpma, carpmazxt;
};

void Store(TestWorld& w, const Counts& c) {
  if (c.carpma) w.prefs().SetInt("carpma", *c.carpma);
  if (c.carpmazxt) w.prefs().SetInt("carpmazxt", *c.carpmazxt);
}

std::string Describe(const Counts& c) {
  const auto text = [](const std::optional<std::int32_t>& v) { return v ? std::to_string(*v) : "unset"; };
  return "carpma " + text(c.carpma) + ", carpmazxt " + text(c.carpmazxt);
}

bool Showing(TestWorld& w) {
  return w.ads().state().interstitial.has_value();
}

class InterstitialTrigger : public ::testing::Test {
 protected:
  InterstitialTrigger() { w.registry().Register<ResultButton>("ResultButton"); }
  TestWorld w{AdsAssets()};
};

TEST_F(InterstitialTrigger, TheLoaderPreparesOneOnlyAtTheCountsThatCallForIt) {
  struct Case {
    Counts counts;
    bool loads;
  };
  const Case cases[] = {
      {{std::nullopt, 4}, true},  // no attempt stored: counts as 1
      {{1, 4}, true},
      {{3, 4}, true},
      {{5, 4}, true},
      {{2, 4}, false},
      {{4, 4}, false},
      {{6, 4}, false},
      {{7, 4}, false},
      {{0, 4}, false},
      {{-1, 4}, false},  // a set, not a parity
      {{7, 9}, true},
      {{2, -3}, true},
      {{2, 0}, true},
      {{2, std::nullopt}, true},  // no pause exits stored: 0, a multiple of 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.counts));
    TestWorld world;
    Store(world, c.counts);
    const auto earlier = world.ads().CreateInterstitial("an earlier scene's");
    a_reklamiste::reklamObjesi = earlier;
    ASSERT_TRUE(world.LoadText(kLoader));
    world.Run(1);
    EXPECT_EQ(world.Get<a_reklamiste>("Loader").ty_carp, c.counts.carpma.value_or(1));
    if (c.loads) {
      ASSERT_NE(a_reklamiste::reklamObjesi, earlier);
      EXPECT_EQ(a_reklamiste::reklamObjesi->adUnitId(), world.ads().ids().interstitialAdUnitId);
      EXPECT_TRUE(world.log().Contains("ads: interstitial 2: load"));
    } else {
      EXPECT_EQ(a_reklamiste::reklamObjesi, earlier) << "the shared interstitial stays as it was";
    }
  }
}

TEST_F(InterstitialTrigger, TheShowerShowsALoadedOneOnlyAtOneThreeOrFive) {
  const std::pair<std::optional<std::int32_t>, bool> cases[] = {
      {std::nullopt, false}, {1, true}, {3, true}, {5, true}, {2, false}, {7, false},
      {-1, false},           {0, false}};
  for (const auto& [attempts, shows] : cases) {
    SCOPED_TRACE(attempts ? std::to_string(*attempts) : "unset");
    TestWorld world(AdsAssets());
    world.registry().Register<ResultButton>("ResultButton");
    Store(world, Counts{attempts, 0});
    ASSERT_TRUE(world.LoadText(kLevel));
    world.Run(kLoadFrames);
    ASSERT_TRUE(a_reklamiste::reklamObjesi && a_reklamiste::reklamObjesi->IsLoaded());
    world.Object("Shower").SetActive(true);
    world.Run(1);
    EXPECT_EQ(world.Get<a_reklamgoster>("Shower").k_carpmasayisi, attempts.value_or(0));
    EXPECT_EQ(Showing(world), shows);
  }
}

TEST_F(InterstitialTrigger, AnAttemptCountStoredAsTextCountsAsOne) {
  w.prefs().SetString("carpma", "three");
  w.prefs().SetInt("carpmazxt", 1);
  ASSERT_TRUE(w.LoadText(kLevel));
  w.Run(kLoadFrames);
  EXPECT_EQ(w.Get<a_reklamiste>("Loader").ty_carp, 1);
  ASSERT_NE(a_reklamiste::reklamObjesi, nullptr);
  w.Object("Shower").SetActive(true);
  w.Run(1);
  EXPECT_EQ(w.Get<a_reklamgoster>("Shower").k_carpmasayisi, 1);
  EXPECT_TRUE(Showing(w));
  EXPECT_TRUE(w.log().Contains("\"carpma\" is not a number"));
}

// The buttons' step: the shower reads the count the button has just stored, and an
// interstitial already loaded is up before the next frame, which would have replaced the level.
TEST_F(InterstitialTrigger, AResultButtonsStepShowsALoadedOneBeforeTheSceneChanges) {
  w.prefs().SetInt("carpma", 2);  // a retry makes it 3
  ASSERT_TRUE(w.LoadText(kLevel, "level_4"));
  w.Get<ResultButton>("Button").attempts = 3;
  w.Run(kLoadFrames);
  ASSERT_TRUE(a_reklamiste::reklamObjesi->IsLoaded());

  w.Get<ResultButton>("Button").press = true;
  w.Run(1);
  EXPECT_EQ(w.Get<a_reklamgoster>("Shower").k_carpmasayisi, 3);
  EXPECT_TRUE(Showing(w));
  EXPECT_EQ(w.engine().pendingScene(), "ads_menu");

  // The level waits behind the advertisement, then goes as it asked to.
  w.Run(150);
  EXPECT_EQ(w.engine().sceneName(), "level_4");
  InputSnapshot escape = w.input;
  escape.keysDown[static_cast<std::size_t>(Key::Escape)] = true;
  w.Run(1, escape);
  EXPECT_FALSE(w.ads().holdsScreen());
  w.Run(1);
  EXPECT_EQ(w.engine().sceneName(), "ads_menu");
}

TEST_F(InterstitialTrigger, TheShowRoutineAsksOnceAFrameQuietlyAndShowsTheFrameItLoads) {
  w.prefs().SetInt("carpma", 1);
  ASSERT_TRUE(w.LoadText(kLevel));
  w.Object("Shower").SetActive(true);
  w.Run(2);
  ASSERT_EQ(w.engine().scheduler().routineCount(), 1u);
  const std::size_t lines = w.log().lines().size();
  EXPECT_EQ(w.log().lines().back(), "ads: interstitial 1: loaded? no");
  w.Run(kLoadFrames - 10);
  EXPECT_FALSE(Showing(w));
  EXPECT_EQ(w.log().lines().size(), lines) << "nothing is logged while it waits";

  w.Run(10);
  EXPECT_TRUE(Showing(w));
  EXPECT_EQ(w.engine().scheduler().routineCount(), 0u);
  const auto& log = w.log().lines();
  const auto loaded = std::find(log.begin(), log.end(), "ads: interstitial 1: loaded? yes");
  ASSERT_NE(loaded, log.end());
  ASSERT_NE(loaded + 1, log.end());
  EXPECT_EQ(*(loaded + 1), "ads: interstitial 1: show");
}

TEST_F(InterstitialTrigger, WithNoInterstitialPreparedTheShowRoutineEndsAtOnce) {
  w.prefs().SetInt("carpma", 1);
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Shower", "components": [{"type": "a_reklamgoster"}]}]})"));
  w.Run(2);
  EXPECT_EQ(w.Get<a_reklamgoster>("Shower").k_carpmasayisi, 1);
  EXPECT_EQ(w.engine().scheduler().routineCount(), 0u);
  EXPECT_FALSE(Showing(w));
}

TEST_F(InterstitialTrigger, ASecondLoadReplacesTheFirstShownOrNot) {
  w.prefs().SetInt("carpma", 1);
  // The first is never shown.
  ASSERT_TRUE(w.LoadText(kLoader, "level_1"));
  w.Run(kLoadFrames);
  const auto first = a_reklamiste::reklamObjesi;
  ASSERT_TRUE(first->IsLoaded());
  ASSERT_TRUE(w.LoadText(kLevel, "level_2"));
  w.Run(1);
  const auto second = a_reklamiste::reklamObjesi;
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->IsLoaded());
  // The second is shown, once it has loaded; the first, loaded as it is, never.
  w.Object("Shower").SetActive(true);
  w.Run(5);
  EXPECT_FALSE(Showing(w));
  w.Run(kLoadFrames);
  ASSERT_TRUE(Showing(w));
  EXPECT_EQ(w.ads().state().interstitial->number, 2);
  EXPECT_TRUE(first->IsLoaded());

  // Shown, the second is used up; a third load replaces it.
  InputSnapshot escape = w.input;
  escape.keysDown[static_cast<std::size_t>(Key::Escape)] = true;
  w.Run(130);
  w.Run(1, escape);
  ASSERT_FALSE(w.ads().holdsScreen());
  EXPECT_FALSE(second->IsLoaded());
  ASSERT_TRUE(w.LoadText(kLevel, "level_3"));
  w.Run(1);
  EXPECT_NE(a_reklamiste::reklamObjesi, second);
  w.Object("Shower").SetActive(true);
  w.Run(kLoadFrames + 1);
  ASSERT_TRUE(Showing(w));
  EXPECT_EQ(w.ads().state().interstitial->number, 3);
}

}  // namespace
}  // namespace haul::testing
