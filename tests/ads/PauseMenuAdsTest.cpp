// The pause menu's ways out of a level and the interstitial: the first exit on a fresh device
// shows the prepared one, the next two do not, the fourth does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AdsAssets.h"
#include "haul/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

constexpr const char* kLevel = R"({"objects": [
  {"name": "Loader", "components": [{"type": "a_reklamiste"}]},
  {"name": "Pause", "components": [
    {"type": "ScreenPicture", "texture": "ButtonPause", "anchor": [0, 0], "pixelInset": [0, 0, 100, 100]},
    {"type": "z_cameraakontrol", "guitexture_pause": "Pause"}]}
]})";
constexpr int kLoadFrames = 95;  // past the settings' 1.5 s of loading at 60 frames a second

void Tap(TestWorld& w, Vec2 at) {
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
    InputSnapshot s;
    s.touches = {Touch{1, at, {}, phase}};
    w.Run(1, s);
  }
}

TEST(PauseMenuAds, EveryThirdExitShowsThePreparedInterstitial) {
  struct Case {
    std::optional<int> exitsBefore;  // "carpmazxt" as stored, or unset
    bool shows;
  };
  for (const Case& c :
       {Case{std::nullopt, true}, Case{1, false}, Case{2, false}, Case{3, true}, Case{5, false}}) {
    SCOPED_TRACE(c.exitsBefore ? std::to_string(*c.exitsBefore) : "unset");
    TestWorld w(AdsAssets());
    if (c.exitsBefore) w.prefs().SetInt("carpmazxt", *c.exitsBefore);
    ASSERT_TRUE(w.LoadText(kLevel, "level_3")) << w.loader().lastError();
    w.Run(kLoadFrames);  // the loader prepared one: no attempt stored counts as the first
    Tap(w, Vec2(50, 50));
    // "Main Menu" is the third button: x 320..960, y 480..600 from the top of a 720 screen.
    Tap(w, Vec2(640, 720 - 540));
    EXPECT_EQ(w.prefs().GetInt("carxx", 0), 1);
    EXPECT_EQ(w.prefs().GetInt("carpmazxt", 0), c.exitsBefore.value_or(0) + 1);
    EXPECT_EQ(w.ads().state().interstitial.has_value(), c.shows);
  }
}

}  // namespace
}  // namespace haul::testing
