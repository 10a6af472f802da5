// The entry page: its four picture buttons by kind on phones and on desktop, the exit
// dialogs (the back key's, and an entry button's own) and the social page button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "shell/k_cikis.h"
#include "shell/k_girissayfasi.h"
#include "support/MenuTaps.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

using Kind = GuiDrawCommand::Kind;

// The entry page loaded on a screen of a platform, with what the tests do on it.
struct EntryPage {
  // The size goes to the engine and to the input snapshot alike, and the platform is set before
  // the scene loads. The one frame run here lets the page start and store "eng" under "dil", so a
  // test that wants another language must store it after construction.
  explicit EntryPage(Platform platform, int width = 800, int height = 480) {
    w.engine().SetScreenSize(width, height);
    w.input.screenWidth = width;
    w.input.screenHeight = height;
    w.input.platform = platform;
    w.Load("girissayfasieng");
    w.Run(1);
  }
  // A touch beginning on a picture button (phones), or the left button going down on it.
  void Press(std::string_view button, int fingers = 1) {
    const Rect r = w.Get<ScreenPicture>(button).ScreenRect();
    const Vec2 middle(r.x + r.width / 2, r.y + r.height / 2);
    // The press goes into a copy, so it lasts for this one frame, and w.input stays free of
    // touches and clicks for the frames that follow.
    InputSnapshot s = w.input;
    if (s.IsPhone()) {
      // Every finger lands on the same point but has its own id, so two fingers count as two
      // touches beginning in one frame.
      for (int id = 1; id <= fingers; ++id) s.touches.push_back(Touch{id, middle, {}, TouchPhase::Began});
    } else {
      s.mouseDown = s.mouseHeld = true;
      s.mousePosition = middle;
    }
    w.Run(1, s);
  }
  bool LoadingShown() { return w.Get<ScreenPicture>("Loading").isActiveAndEnabled(); }
  // Needs both objects active in the hierarchy: hiding either one is enough to make this false.
  bool PageShown() {
    return w.Object("Turntable").activeInHierarchy() && w.Object("Menu").activeInHierarchy();
  }
  std::vector<GuiDrawCommand> Drawn(Kind kind) { return DrawnControls(w.engine(), kind); }
  // The GUI button with that text in the last pass; fails the test when there is none.
  Rect ButtonRect(std::string_view text) {
    // The first button with a matching text wins, so this relies on the texts in one pass being
    // distinct.
    for (const GuiDrawCommand& c : Drawn(Kind::Button))
      if (c.text == text) return c.rect;
    // ADD_FAILURE marks the test as failed without stopping it, so the caller goes on with an
    // empty rectangle.
    ADD_FAILURE() << "no button \"" << text << "\"";
    return {};
  }
  bool HasButton(std::string_view text) {
    for (const GuiDrawCommand& c : Drawn(Kind::Button))
      if (c.text == text) return true;
    return false;
  }
  // Writes into w.input itself, so unlike Press the key stays down in every later frame until this
  // is called with false.
  void HoldBackKey(bool held) { w.input.keysHeld[static_cast<std::size_t>(Key::Escape)] = held; }
  k_cikis& exit() { return w.Get<k_cikis>("Menu/Exit"); }
  TestWorld w;
};

TEST(EntryPage, EachButtonDoesWhatItsKindSaysOnPhonesAndOnDesktop) {
  struct Case {
    const char* button;
    const char* dil;      // stored once the page has started; nullptr: left as the page stored it
    const char* scene;    // asked for; "" for none
    bool loadingPicture;  // the page gives way to the loading picture at once
    const char* url;      // opened; nullptr for none
  };
  // Only "eng" leads to the English language page. "tr" and "de" both end at "dilsectr", which
  // shows that any stored value tested here other than "eng" takes the Turkish branch.
  const Case cases[] = {
      {"Menu/Play", nullptr, "main_menu", true, nullptr},
      {"Menu/Language", nullptr, "dilseceng", true, nullptr},  // the page itself stores "eng"
      {"Menu/Language", "tr", "dilsectr", true, nullptr},
      {"Menu/Language", "de", "dilsectr", true, nullptr},
      {"Menu/Slogan", nullptr, "yaziyaz", false, nullptr},
      {"Menu/Store", nullptr, "", false, "https://haul.example/store/developer"},
  };
  for (const Platform platform : {Platform::Android, Platform::IPhone, Platform::Desktop}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(PlatformName(platform)) + " " + c.button + " " + (c.dil ? c.dil : ""));
      // A new page for each case, because opened addresses add up over a page's life and a pending
      // scene would still be there for the next check.
      EntryPage page(platform);
      // Replaces the "eng" that the page stored during the constructor's frame.
      if (c.dil) page.w.prefs().SetString("dil", c.dil);
      EXPECT_TRUE(page.PageShown());
      EXPECT_FALSE(page.LoadingShown());
      page.Press(c.button);
      EXPECT_EQ(page.w.engine().pendingScene(), c.scene);
      EXPECT_EQ(page.LoadingShown(), c.loadingPicture);
      // Asking for a scene does not by itself hide the page: Menu/Slogan has a pending scene and
      // still leaves the page up without the loading picture.
      EXPECT_EQ(page.PageShown(), !c.loadingPicture);
      EXPECT_EQ(page.w.engine().openedUrls(),
                c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
  }
}

TEST(EntryPage, TheStoreOpensOnEveryPressAndEveryFingerWhileThePageStays) {
  EntryPage page(Platform::Android);
  page.Press("Menu/Store");
  page.w.Run(1);
  page.Press("Menu/Store", 2);
  // One finger in the first press and two in the second: 1 + 2 = 3 addresses opened.
  EXPECT_EQ(page.w.engine().openedUrls().size(), 3u);
  EXPECT_EQ(page.w.engine().pendingScene(), "");
  EXPECT_TRUE(page.PageShown());
}

TEST(EntryPage, PhonesAnswerTouchesOnlyAndTheDesktopTheLeftButtonGoingDown) {
  struct Case {
    Platform platform;
    bool touch;  // else a click
    bool held;   // the finger or button was already down in the frame before
    bool acts;
  };
  for (const Case& c :
       {Case{Platform::Android, true, false, true}, Case{Platform::Android, true, true, false},
        Case{Platform::Android, false, false, false}, Case{Platform::Desktop, false, false, true},
        Case{Platform::Desktop, false, true, false}}) {
    SCOPED_TRACE(std::string(PlatformName(c.platform)) + (c.touch ? " touch" : " click") +
                 (c.held ? " held" : ""));
    EntryPage page(c.platform);
    const Rect r = page.w.Get<ScreenPicture>("Menu/Store").ScreenRect();
    // Press picks touch or mouse by platform, so the snapshot is built by hand here to send a
    // click to a phone as well.
    InputSnapshot s = page.w.input;
    const Vec2 middle(r.x + r.width / 2, r.y + r.height / 2);
    if (c.touch) {
      s.touches = {Touch{1, middle, {}, c.held ? TouchPhase::Stationary : TouchPhase::Began}};
    } else {
      s.mouseHeld = true;
      // mouseHeld is true in both click cases; only mouseDown tells a button going down in this
      // frame from one that was already down.
      s.mouseDown = !c.held;
      s.mousePosition = middle;
    }
    page.w.Run(1, s);
    EXPECT_EQ(page.w.engine().openedUrls().size(), c.acts ? 1u : 0u);
  }
}

TEST(EntryPage, TheBackKeysDialogAt800x480) {
  EntryPage page(Platform::Android);
  EXPECT_TRUE(page.Drawn(Kind::Box).empty());
  page.HoldBackKey(true);
  page.w.Run(1);
  EXPECT_TRUE(page.exit().karar);
  const auto boxes = page.Drawn(Kind::Box);
  ASSERT_EQ(boxes.size(), 4u) << "four times over, for a solid panel";
  for (int i = 0; i < 4; ++i) {
    // At 800 x 480 this is x = 400 - 111.1 = 288.9, y = 240 - 109.1 = 130.9, and a size of about
    // 266.7 x 208.7.
    EXPECT_EQ(boxes[i].rect, (Rect{400 - 800 / 7.2f, 240 - 480 / 4.4f, 800 / 3.0f, 480 / 2.3f}));
    // Only the last of the four boxes carries the question; the first three are empty panels under
    // it.
    EXPECT_EQ(boxes[i].text, i < 3 ? "" : "\nARE YOU SURE YOU WANT TO\n EXIT GAME ?");
    EXPECT_EQ(boxes[i].color, (Color{1, 1, 1, 1}));
  }
  EXPECT_NEAR(boxes[0].rect.x, 288.888f, 1e-3);
  EXPECT_NEAR(boxes[0].rect.y, 130.909f, 1e-3);
  const auto buttons = page.Drawn(Kind::Button);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].text, "YES");
  // Each button is about 225.4 x 60.8, so YES ends near y = 260.8 and leaves about 7 pixels before
  // NO starts at 268.
  EXPECT_EQ(buttons[0].rect, (Rect{312, 200, 800 / 3.55f, 480 / 7.9f}));
  EXPECT_EQ(buttons[1].text, "NO");
  EXPECT_EQ(buttons[1].rect, (Rect{312, 268, 800 / 3.55f, 480 / 7.9f}));
  EXPECT_EQ(buttons[0].style.fontSize, 25);
  const auto social = page.Drawn(Kind::ImageButton);
  ASSERT_EQ(social.size(), 1u);
  // Both sides come from the screen's width, 800 / 4.5 = 177.8, which keeps the picture square.
  EXPECT_EQ(social[0].rect, (Rect{0.5f, 480 / 1.55f, 800 / 4.5f, 800 / 4.5f}));
  EXPECT_NEAR(social[0].rect.y, 309.677f, 1e-3);
  EXPECT_EQ(social[0].picture->name, "SocialPage");
  EXPECT_TRUE(social[0].style.bold);
  EXPECT_EQ(social[0].backgroundColor.a, 0) << "no panel behind the social button";
}

TEST(EntryPage, TheBackKeyOpensTheDialogOnAndroidOnlyAndHeldKeepsItUp) {
  for (const Platform platform : {Platform::IPhone, Platform::Desktop, Platform::Editor}) {
    SCOPED_TRACE(PlatformName(platform));
    EntryPage page(platform);
    page.HoldBackKey(true);
    page.w.Run(3);
    EXPECT_FALSE(page.exit().karar);
    EXPECT_TRUE(page.Drawn(Kind::Box).empty());
  }
  EntryPage page(Platform::Android);
  page.HoldBackKey(true);
  page.w.Run(1);
  // Kept for the second tap further down, as the dialog comes back at the same place.
  const Rect no = page.ButtonRect("NO");
  // NO while the key is still held closes the dialog for a frame only.
  TapGui(page.w, no);
  EXPECT_FALSE(page.exit().karar);
  // The key is still down in w.input, so the next frame raises karar again.
  page.w.Run(1);
  EXPECT_TRUE(page.exit().karar);
  // Let go, and NO closes it for good.
  page.HoldBackKey(false);
  TapGui(page.w, no);
  EXPECT_FALSE(page.exit().karar);
  // Several frames with the key up, to show that nothing reopens the dialog by itself.
  page.w.Run(5);
  EXPECT_FALSE(page.HasButton("NO"));
  EXPECT_FALSE(page.w.engine().quitRequested());
  // YES leaves the game.
  page.HoldBackKey(true);
  page.w.Run(1);
  // Released before the tap, so the held key cannot play a part in what YES does. The dialog stays
  // up without it.
  page.HoldBackKey(false);
  TapGui(page.w, page.ButtonRect("YES"));
  EXPECT_TRUE(page.w.engine().quitRequested());
}

TEST(EntryPage, TheExitDialogIsEnglishUnlessALaterChoiceSaysTurkish) {
  struct Case {
    const char* dil;  // stored after the page started; nullptr: none
    const char* question;
    const char* yes;
    const char* no;
  };
  for (const Case& c : {Case{nullptr, "\nARE YOU SURE YOU WANT TO\n EXIT GAME ?", "YES", "NO"},
                        Case{"tr", "\nOYUNDAN CIKMAK\nISTIYOR MUSUNUZ ?", "EVET", "HAYIR"}}) {
    SCOPED_TRACE(c.dil ? c.dil : "as stored by the page");
    EntryPage page(Platform::Android);
    EXPECT_EQ(page.w.prefs().GetString("dil", ""), "eng") << "the page makes the game English";
    if (c.dil) page.w.prefs().SetString("dil", c.dil);
    page.HoldBackKey(true);
    page.w.Run(1);
    // The last box drawn is the one with the text.
    EXPECT_EQ(page.Drawn(Kind::Box).back().text, c.question);
    EXPECT_TRUE(page.HasButton(c.yes));
    EXPECT_TRUE(page.HasButton(c.no));
  }
}

TEST(EntryPage, AnEntryButtonAsksItsOwnQuestionUntilNo) {
  struct Case {
    const char* dil;
    const char* question;
    const char* yes;
    const char* no;
  };
  for (const Case& c : {Case{"eng", "\nARE YOU SURE YOU WANT TO\n EXIT GAME ?", "YES", "NO"},
                        Case{"tr", "\nOYUNDAN CIKMAK ISTIYOR MUSUNUZ ?", "EVET", "HAYIR"}}) {
    SCOPED_TRACE(c.dil);
    EntryPage page(Platform::Desktop);
    page.w.prefs().SetString("dil", c.dil);
    // Sets the flag directly, since on desktop the back key opens nothing and the only dialog
    // drawn is then this button's own.
    page.w.Get<k_girissayfasi>("Menu/Slogan").karar = true;
    page.w.Run(1);
    const auto boxes = page.Drawn(Kind::Box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].text, c.question);
    // Same size and height as the back key's dialog but a little further left: 400 - 800 / 6.9 =
    // 284.1 against 288.9.
    EXPECT_EQ(boxes[0].rect, (Rect{400 - 800 / 6.9f, 240 - 480 / 4.4f, 800 / 3.0f, 480 / 2.3f}));
    EXPECT_EQ(page.ButtonRect(c.yes), (Rect{312, 200, 800 / 3.55f, 480 / 7.9f}));
    EXPECT_EQ(page.ButtonRect(c.no), (Rect{312, 268, 800 / 3.55f, 480 / 7.9f}));
    EXPECT_EQ(page.Drawn(Kind::ImageButton).size(), 1u)
        << "only the back key's behaviour draws the social button";
    TapGui(page.w, page.ButtonRect(c.no));
    EXPECT_FALSE(page.w.Get<k_girissayfasi>("Menu/Slogan").karar);
    page.w.Run(1);
    EXPECT_TRUE(page.Drawn(Kind::Box).empty());
  }
  EntryPage page(Platform::Desktop);
  // A different button's flag on a new page, to show that YES quits from this dialog too, and on
  // desktop.
  page.w.Get<k_girissayfasi>("Menu/Play").karar = true;
  page.w.Run(1);
  TapGui(page.w, page.ButtonRect("YES"));
  EXPECT_TRUE(page.w.engine().quitRequested());
}

TEST(EntryPage, TheSocialButtonFallsBackToTheWebPageWhenTheAppsLinkIsRefused) {
  struct Case {
    std::string appLink;
    std::vector<std::string> opened;
  };
  // On a desktop no app takes its own scheme; an app link the rules let through is enough.
  for (const Case& c : {Case{"haulsocial://page/100000000000001", {"https://haul.example/social"}},
                        Case{"https://social.test/app/page/7", {"https://social.test/app/page/7"}}}) {
    SCOPED_TRACE(c.appLink);
    EntryPage page(Platform::Android);
    // A static member, so it is shared by every k_cikis and has to be set before the tap that
    // reads it.
    k_cikis::socialPageAppLink = c.appLink;
    TapGui(page.w, page.Drawn(Kind::ImageButton).at(0).rect);
    EXPECT_EQ(page.w.engine().openedUrls(), c.opened);
    // urls() also lists refused attempts, openedUrls() only those that went through. The refused
    // app link gives two entries, itself and then the web page; the accepted one gives a single
    // entry.
    EXPECT_EQ(page.w.engine().urls().size(), c.opened[0] == c.appLink ? 1u : 2u)
        << "the app's link was tried first";
    EXPECT_EQ(page.w.engine().urls().at(0).url, c.appLink);
  }
}

}  // namespace
}  // namespace haul::testing
