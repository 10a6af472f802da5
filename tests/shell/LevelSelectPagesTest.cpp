// The two level selection pages as shipped: every level once, every button and stars strip
// whole on the screen and clear of the others on phones and desktops alike, and the arrows
// that join the pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "haul/render/ScreenPicture.h"
#include "shell/k_GameManager.h"
#include "shell/k_LoadLevelButton.h"
#include "shell/k_digersayfa.h"
#include "shell/z_mainmenu_dizayn.h"
#include "shell/z_oncekki.h"
#include "shell/z_sonraki.h"
#include "support/TestWorld.h"

namespace {

using haul::Rect;
using haul::testing::TestWorld;

// A selection page: its scene, the name of its arrow object and the scene that arrow leads to.
struct Page {
  const char* scene;
  const char* arrow;
  const char* other;
};
constexpr Page kPages[] = {{"main_menu", "NextPage", "main_menu2"},
                           {"main_menu2", "PreviousPage", "main_menu"}};

// The comparisons are strict, so rectangles that only share an edge do not overlap: spans of 0 to
// 10 and 10 to 20 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Searches the tree under each root, since buttons may sit below other objects. The pointers
// belong to the world's scene, so use them only while that world and scene live.
std::vector<k_LoadLevelButton*> Buttons(TestWorld& w) {
  std::vector<k_LoadLevelButton*> out;
  for (const auto& root : w.engine().roots())
    for (k_LoadLevelButton* b : root->GetComponentsInChildren<k_LoadLevelButton>()) out.push_back(b);
  return out;
}

TEST(LevelSelectPages, TheTwoPagesHoldTheTwentyTwoLevelsOnceEach) {
  // The set outlives the loop's worlds, so a level repeated on the second page is caught as well
  // as one repeated within a page.
  std::set<int> levels;
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.scene);
    TestWorld w;
    w.Load(page.scene);
    w.Run(1);
    EXPECT_EQ(k_GameManager::totalLevels, 22) << "a win can recognise the last level";
    for (const k_LoadLevelButton* b : Buttons(w)) {
      SCOPED_TRACE(b->levelToLoad);
      EXPECT_TRUE(levels.insert(b->levelToLoad).second) << "on both pages";
      EXPECT_EQ(b->levelToLoad_name, "level" + std::to_string(b->levelToLoad));
      EXPECT_EQ(b->levelToLoad_star, "level" + std::to_string(b->levelToLoad) + "star");
      // An assertion that stops the test, because the next line reads through this pointer.
      ASSERT_NE(b->levelStars, nullptr);
      EXPECT_NE(b->levelStars->object().parent(), nullptr) << "the strip is the button's child";
    }
    // The arrow turns the page on a phone and, for a mouse, opens the other page.
    const haul::SceneObject& arrow = w.Object(page.arrow);
    // The name is made a std::string because comparing two char pointers would compare addresses,
    // not text.
    EXPECT_TRUE(std::string(page.scene) == "main_menu" ? arrow.GetComponent<z_sonraki>() != nullptr
                                                       : arrow.GetComponent<z_oncekki>() != nullptr);
    ASSERT_NE(arrow.GetComponent<k_digersayfa>(), nullptr);
    EXPECT_EQ(arrow.GetComponent<k_digersayfa>()->hangisi, page.other);
    EXPECT_EQ(arrow.GetComponent<z_mainmenu_dizayn>()->tipoBoton, level::lsonraki);
  }
  // Distinct whole numbers, 22 of them, with 1 the lowest and 22 the highest, can only be 1 to 22
  // without a gap, so these three checks cover every level.
  EXPECT_EQ(levels.size(), 22u);
  EXPECT_EQ(*levels.begin(), 1);
  EXPECT_EQ(*levels.rbegin(), 22);
}

TEST(LevelSelectPages, ButtonsStripsAndArrowsLieWholeOnTheScreenAndApart) {
  for (const Page& page : kPages) {
    for (const auto& [width, height] : {std::pair{800, 480}, {1280, 720}, {1920, 1080}, {2400, 1080}}) {
      SCOPED_TRACE(std::string(page.scene) + " " + std::to_string(width) + "x" + std::to_string(height));
      TestWorld w;
      // The size is set before the load and the single frame, so the layout read below is the one
      // for this screen.
      w.input.screenWidth = width;
      w.input.screenHeight = height;
      w.Load(page.scene);
      w.Run(1);
      // Names travel with the rectangles so that a failure says which two pieces collide or which
      // one leaves the screen.
      std::vector<std::pair<std::string, Rect>> placed;
      for (const k_LoadLevelButton* b : Buttons(w)) {
        const std::string name = "level " + std::to_string(b->levelToLoad);
        placed.emplace_back(name, b->object().GetComponent<haul::ScreenPicture>()->ScreenRect());
        placed.emplace_back(name + " stars", b->levelStars->ScreenRect());
      }
      placed.emplace_back("arrow", w.Get<haul::ScreenPicture>(page.arrow).ScreenRect());
      for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, r] = placed[i];
        // The limits are inclusive: a piece may touch the screen's edge but not cross it.
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.width, width) << name;
        EXPECT_LE(r.y + r.height, height) << name;
        // Starting at i + 1 compares each pair once and keeps a rectangle from being tested
        // against itself.
        for (std::size_t j = i + 1; j < placed.size(); ++j)
          EXPECT_FALSE(Overlap(r, placed[j].second)) << name << " and " << placed[j].first;
      }
    }
  }
}

}  // namespace
