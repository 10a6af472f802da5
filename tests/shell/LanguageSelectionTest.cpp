// The two language pages: where their flags stand, what a flag stores and where it leads,
// and the first-run page passing straight on once a language was chosen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenText.h"
#include "support/MenuTaps.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// Opens a language page at a given screen size and runs one frame, so that the flags are drawn and
// can be found in the GUI draw list. The tests tap a flag where it was drawn, then follow the
// choice through the stored "dil" and "dildurum" values, the text on the page and the scene it
// asks for. The size goes to both the engine and the input snapshot before the load, so layout and
// input agree from the first frame.
void Open(TestWorld& w, const std::string& scene, int width = 800, int height = 480) {
  w.engine().SetScreenSize(width, height);
  w.input.screenWidth = width;
  w.input.screenHeight = height;
  w.Load(scene);
  w.Run(1);
}

std::vector<GuiDrawCommand> Flags(TestWorld& w) {
  return DrawnControls(w.engine(), GuiDrawCommand::Kind::ImageButton);
}

// Takes in the whole chain of parents as well as the text's own switch, so a text under a hidden
// object counts as not shown.
bool Shown(TestWorld& w, std::string_view path) {
  return w.Get<ScreenText>(path).isActiveAndEnabled();
}

TEST(LanguagePages, FlagsStandMirroredAboutTheMiddleOnBothPages) {
  struct Case {
    int width, height;
    Rect english, turkish;
  };
  // On 801 x 481 the halves, thirds and twelfths are cut to 400, 267, 240 and 40 first.
  const float side = 481.0f / 2.5f;
  // The English flag's left edge is half the width less a third, in whole pixels: 801 gives 400 -
  // 267 = 133. Its top is half the height less a twelfth: 481 gives 240 - 40 = 200. Only the side
  // keeps its fraction, 481 / 2.5 = 192.4. The Turkish flag then starts at 474.6 and ends at 667,
  // which is 400 + 267.
  for (const Case& c : {Case{800, 480, {134, 200, 192, 192}, {474, 200, 192, 192}},
                        Case{801, 481, {133, 200, side, side}, {400 + (400 - (133 + side)), 200, side, side}},
                        Case{1280, 720, {214, 300, 288, 288}, {778, 300, 288, 288}}}) {
    for (const char* scene : {"dilsecimiilk", "dilseceng", "dilsectr"}) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
      TestWorld w;
      Open(w, scene, c.width, c.height);
      const auto flags = Flags(w);
      ASSERT_EQ(flags.size(), 2u);
      EXPECT_EQ(flags[0].rect, c.english);
      EXPECT_EQ(flags[0].picture->name, "FlagEnglish");
      EXPECT_EQ(flags[1].rect, c.turkish);
      EXPECT_EQ(flags[1].picture->name, "FlagTurkish");
      EXPECT_EQ(c.turkish.x + c.turkish.width, static_cast<float>(c.width / 2 + c.width / 3))
          << "the right edge mirrors the English flag's left one";
    }
  }
}

TEST(LanguagePages, TheFirstRunOffersTheFlagsAndAFlagIsRememberedForGood) {
  struct Case {
    int flag;  // 0 English, 1 Turkish
    const char* dil;
    const char* loading;
  };
  for (const Case& c : {Case{0, "eng", "LOADING..."}, Case{1, "tr", "YUKLENIYOR..."}}) {
    SCOPED_TRACE(c.dil);
    TestWorld w;
    Open(w, "dilsecimiilk");
    EXPECT_TRUE(Shown(w, "Prompt"));
    EXPECT_FALSE(Shown(w, "PassingOnEnglish"));
    EXPECT_FALSE(Shown(w, "PassingOnTurkish"));
    const auto flags = Flags(w);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_TRUE(w.prefs().Entries().empty()) << "nothing stored before a choice";

    // The rectangle comes from the list taken before the tap, because that list is a copy and the
    // page may draw no flags afterwards.
    TapGui(w, flags[c.flag].rect);
    EXPECT_EQ(w.prefs().GetString("dil", ""), c.dil);
    EXPECT_EQ(w.prefs().GetString("dildurum", ""), "1");
    EXPECT_EQ(w.Get<ScreenText>("Prompt").text, c.loading);
    EXPECT_TRUE(Shown(w, "Prompt")) << "the loading text stays up while the entry page loads";
    EXPECT_EQ(w.engine().pendingScene(), "girissayfasieng");
    w.Run(1);
    EXPECT_EQ(w.engine().sceneName(), "girissayfasieng");

    // The next start of the game: no flags again.
    w.Load("dilsecimiilk");
    // The reloaded page needs a frame of its own before its draw list and its scene request can be
    // judged.
    w.Run(1);
    EXPECT_TRUE(Flags(w).empty());
    EXPECT_EQ(w.engine().pendingScene(), "girissayfasieng");
  }
}

TEST(LanguagePages, OnceChosenTheFirstRunPageSaysItIsOnItsWayInTheStoredLanguage) {
  struct Case {
    std::optional<std::string> dil;
    bool english;
  };
  // An unset language is not English.
  for (const Case& c : {Case{"eng", true}, Case{"tr", false}, Case{std::nullopt, false}, Case{"de", false}}) {
    SCOPED_TRACE(c.dil.value_or("(unset)"));
    TestWorld w;
    w.prefs().SetString("dildurum", "1");
    // With no value the key is left out of the store altogether, which is a different case from
    // storing an empty string.
    if (c.dil) w.prefs().SetString("dil", *c.dil);
    Open(w, "dilsecimiilk");
    EXPECT_TRUE(Flags(w).empty());
    EXPECT_FALSE(Shown(w, "Prompt"));
    EXPECT_EQ(Shown(w, "PassingOnEnglish"), c.english);
    EXPECT_EQ(Shown(w, "PassingOnTurkish"), !c.english);
    EXPECT_EQ(w.engine().pendingScene(), "girissayfasieng");
    // The "(unset)" default makes a missing key visible, so a page that wrote a language of its
    // own accord would fail here even in the unset case.
    EXPECT_EQ(w.prefs().GetString("dil", "(unset)"), c.dil.value_or("(unset)")) << "nothing is stored";
  }
}

TEST(LanguagePages, TheLanguagePageSetsOnlyTheLanguageAndTheHomePageMakesItEnglishAgain) {
  struct Case {
    const char* scene;
    int flag;
    const char* dil;
    const char* loading;
  };
  for (const Case& c : {Case{"dilseceng", 1, "tr", "YUKLENIYOR..."}, Case{"dilsectr", 0, "eng", "LOADING..."},
                        Case{"dilsectr", 1, "tr", "YUKLENIYOR..."}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.dil);
    TestWorld w;
    Open(w, c.scene);
    TapGui(w, Flags(w)[c.flag].rect);
    EXPECT_EQ(w.prefs().GetString("dil", ""), c.dil);
    EXPECT_EQ(w.prefs().GetString("dildurum", "(unset)"), "(unset)")
        << "the first run's marker is not touched";
    EXPECT_EQ(w.Get<ScreenText>("Status").text, c.loading);
    EXPECT_EQ(w.engine().pendingScene(), "anasayfa");
    // The choice has to be checked before this frame: it brings in the home page, which overwrites
    // "dil" with "eng" even when Turkish was just picked.
    w.Run(1);
    EXPECT_EQ(w.engine().sceneName(), "anasayfa");
    EXPECT_EQ(w.prefs().GetString("dil", ""), "eng") << "the home page is English and says so";
  }
}

}  // namespace
}  // namespace haul::testing
