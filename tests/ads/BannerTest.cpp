// The banner: on and off by scene, and where it goes on the driving screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsAssets.h"
#include "haul/render/ScreenPicture.h"
#include "support/TestWorld.h"
#include "truck/t_kontrolmobile.h"

namespace haul::testing {
namespace {

constexpr const char* kBannerOn =
    R"({"objects": [{"name": "Ads", "components": [{"type": "AdvertisementManager"}]}]})";
constexpr const char* kBannerOff =
    R"({"objects": [{"name": "Ads", "components": [{"type": "AdvertisementManagerkapat"}]}]})";
constexpr const char* kDrivingScreen = R"({"objects": [
  {"prefab": "DrivingControls", "name": "GUIGameControls"},
  {"name": "Ads", "components": [{"type": "AdvertisementManager"}]}
]})";

// Lists the banner calls in log order by the word after the 13-character prefix: "ads: banner:
// start (publisher ..." gives "start". If no space follows, as in "ads: banner: enable", the rest
// of the line is taken.
std::vector<std::string> BannerCalls(const Log& log) {
  std::vector<std::string> calls;
  for (const std::string& line : log.lines())
    if (line.rfind("ads: banner: ", 0) == 0) calls.push_back(line.substr(13, line.find(' ', 13) - 13));
  return calls;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x = 0
// with width 10 and one starting at x = 10 are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(Banner, EachSceneTurnsItOnOrOffAndAStarterRestartsTheBridge) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kBannerOn, "main_menu"));
  w.Run(30);
  ASSERT_TRUE(w.ads().state().banner.has_value());
  ASSERT_TRUE(w.LoadText(kBannerOff, "level_1"));
  // One frame after the load the banner is still there, fading; the 30 frames that follow are
  // enough for it to go.
  w.Run(1);
  EXPECT_TRUE(w.ads().state().banner.has_value()) << "it fades out";
  w.Run(30);
  EXPECT_FALSE(w.ads().state().banner.has_value());
  ASSERT_TRUE(w.LoadText(kBannerOn, "main_menu2"));
  w.Run(30);
  EXPECT_TRUE(w.ads().state().banner.has_value());
  // The first menu gives start and enable, the level gives disable, and the second menu gives
  // start and enable again.
  EXPECT_EQ(BannerCalls(w.log()),
            (std::vector<std::string>{"start", "enable", "disable", "start", "enable"}));
  EXPECT_TRUE(
      w.log().Contains("ads: banner: start (publisher " + w.ads().ids().bannerPublisherId +
                       ", IAB banner 320x50, horizontal, position 80 + 1, testing off, entrance slide in "
                       "from the left, exit fade out, debug low)"));
}

// The wheel (lower left), the pedals with the lever and the hitch button (lower right) stay
// uncovered: the banner keeps to the bottom centre between them on every screen with room
// there, from its first frame on; where there is none (a 4:3 screen) it rises above the brake,
// never past the middle of the screen.
TEST(Banner, KeepsOffTheDrivingControlsOnEveryScreen) {
  struct Case {
    int width, height;
    bool atTheBottom;
  };
  for (const Case c : {Case{800, 480, true}, Case{1280, 720, true}, Case{1920, 1080, true},
                       Case{2400, 1080, true}, Case{1024, 768, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TestWorld w;
    w.engine().SetScreenSize(c.width, c.height);
    // The engine and the input snapshot each hold a screen size; both are set to the same values
    // before the scene loads.
    w.input.screenWidth = c.width;
    w.input.screenHeight = c.height;
    ASSERT_TRUE(w.LoadText(kDrivingScreen, "level_1"));
    w.Run(1);
    std::vector<Rect> controls;
    const float h = static_cast<float>(c.height);
    const Rect wheel = w.Get<t_kontrolmobile>("GUIGameControls/lastik").wheelPosition;
    // wheelPosition counts y down from the top, so it is flipped to count up from the bottom like
    // the other rectangles: on a 480 pixel high screen, y = 300 with height 100 becomes 80.
    controls.push_back(Rect{wheel.x, h - wheel.y - wheel.height, wheel.width, wheel.height});
    // The order matters: after the wheel at index 0, these take 1 to 4, and the checks below use
    // controls[3], fren, as the brake.
    for (const char* path :
         {"GUIGameControls/kol", "GUIGameControls/gaz", "GUIGameControls/fren", "GUIGameControls/enganche"})
      controls.push_back(w.Get<ScreenPicture>(path).ScreenRect());

    // Checks each of the first 30 frames, not just the resting place, because the banner slides in
    // and could cross a control on its way.
    for (int frame = 0; frame < 30; ++frame) {
      const GuiDrawList& drawn = w.ads().overlay();
      ASSERT_FALSE(drawn.empty());
      for (const GuiDrawCommand& d : drawn) {
        // Overlay rectangles also count y from the top and need the same flip before they are
        // compared with the controls.
        const Rect r{d.rect.x, h - d.rect.y - d.rect.height, d.rect.width, d.rect.height};
        for (const Rect& control : controls) EXPECT_FALSE(Overlap(r, control)) << "frame " << frame;
      }
      w.Run(1);
    }
    const auto banner = w.ads().state().banner;
    ASSERT_TRUE(banner.has_value());
    // The banner's height is a twelfth of the screen's: 40 pixels at 480, 60 at 720.
    EXPECT_NEAR(banner->height, h * 50 / 600, 1e-3);
    if (!c.atTheBottom) {
      EXPECT_GT(banner->y, controls[3].y + controls[3].height) << "above the brake";
      EXPECT_LE(banner->y + banner->height, h / 2);
      continue;
    }
    EXPECT_EQ(banner->y, 0);
    const float centred = (static_cast<float>(c.width) - banner->width) / 2;
    // The banner may stand right of centre but not left of it, and must end before the brake
    // begins; only the 2400 pixel wide screen is required to have it exactly centred.
    EXPECT_GE(banner->x, centred);
    EXPECT_LE(banner->x + banner->width, controls[3].x) << "left of the brake";
    if (c.width == 2400) {
      EXPECT_EQ(banner->x, centred);
    }
  }
}

// With ads off in the settings the enable call is still made and logged, but neither the state nor
// the overlay gets a banner.
TEST(Banner, NeverShowsWithoutFill) {
  TestWorld w(AdsAssetsWithSettings("nofill", R"({"ads": false})"));
  ASSERT_TRUE(w.LoadText(kBannerOn, "main_menu"));
  w.Run(30);
  EXPECT_FALSE(w.ads().state().banner.has_value());
  EXPECT_TRUE(w.ads().overlay().empty());
  EXPECT_TRUE(w.log().Contains("ads: banner: enable (no fill: nothing shows)"));
}

}  // namespace
}  // namespace haul::testing
