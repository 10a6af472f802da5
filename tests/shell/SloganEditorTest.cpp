// The slogan editor: where its controls stand, what it offers from the store, which slogans it
// saves (counted in letters, Turkish ones too) and how a saved slogan reaches the truck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "haul/gui/Gui.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/WorldText.h"
#include "shell/k_yaziyaz.h"
#include "support/TestWorld.h"

namespace {

using haul::GuiDrawCommand;
using haul::InputSnapshot;
using haul::Key;
using haul::Rect;
using haul::TouchPhase;
using haul::Vec2;
using haul::testing::TestWorld;

constexpr const char* kPanel = "TruckDisplay/BackPanelText";
constexpr const char* kWarning = "/13  En fazla 13 Karekter !";

// The editor's scene in a world of its own, and what a player does with it.
class Editor {
 public:
  explicit Editor(const char* stored = nullptr) {
    if (stored) w.prefs().SetString("yazi", stored);
  }
  void Open(int width = 1280, int height = 720) {
    w.engine().SetScreenSize(width, height);
    w.input.screenWidth = width;
    w.input.screenHeight = height;
    w.Load("yaziyaz");
    w.Run(1);
  }
  const GuiDrawCommand& Control(GuiDrawCommand::Kind kind) {
    for (const GuiDrawCommand& c : w.engine().gui().drawList())
      if (c.kind == kind) return c;
    ADD_FAILURE() << "no such control in the last GUI pass";
    static const GuiDrawCommand kNone;
    return kNone;
  }
  std::string Field() { return Control(GuiDrawCommand::Kind::TextField).text; }
  std::string Count() { return Control(GuiDrawCommand::Kind::Label).text; }
  std::string Panel() { return w.Get<haul::WorldText>(kPanel).text; }
  // A tap in the middle of a control: a finger down in one frame and up in the next.
  void Tap(GuiDrawCommand::Kind kind) {
    const Rect r = Control(kind).rect;
    const Vec2 at(r.x + r.width / 2, static_cast<float>(w.input.screenHeight) - (r.y + r.height / 2));
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended})
      w.Run(1, haul::testing::WithTouch(w.input, 1, at, phase));
  }
  void Save() { Tap(GuiDrawCommand::Kind::Button); }
  // Clears the field with Backspace, one letter a frame, and types `text` into it.
  void Retype(const std::string& text) {
    Tap(GuiDrawCommand::Kind::TextField);
    InputSnapshot back = w.input;
    back.keysDown[static_cast<std::size_t>(Key::Backspace)] = true;
    for (std::size_t n = haul::CharacterCount(Field()); n > 0; --n) w.Run(1, back);
    ASSERT_EQ(Field(), "");
    InputSnapshot typing = w.input;
    typing.typedText = text;
    w.Run(1, typing);
    ASSERT_EQ(Field(), text);
  }
  TestWorld w;
};

TEST(SloganEditor, ItsControlsStandWhereTheScreenPutsThem) {
  struct Case {
    int width, height;
    Rect box, field, count, save;
    int font, countFont;
  };
  // At 800 x 480 the field reaches over the count and the count over the button, as the
  // editor was laid out; above 1280 pixels the text stops growing at what the button holds.
  const Case cases[] = {
      {800,
       480,
       {80, 144, 266.667f, 160},
       {103.704f, 160, 228.571f, 60},
       {103.704f, 200, 228.571f, 40},
       {103.704f, 228.571f, 228.571f, 40},
       25,
       13},
      {1280,
       720,
       {128, 216, 426.667f, 240},
       {165.926f, 240, 365.714f, 60},
       {165.926f, 300, 365.714f, 40},
       {165.926f, 342.857f, 365.714f, 40},
       40,
       20},
      {2400,
       1080,
       {240, 324, 800, 360},
       {311.111f, 360, 685.714f, 60},
       {311.111f, 450, 685.714f, 40},
       {311.111f, 514.286f, 685.714f, 40},
       40,
       20},
  };
  const auto near = [](Rect got, Rect want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Editor e;
    e.Open(c.width, c.height);
    const auto& list = e.w.engine().gui().drawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, GuiDrawCommand::Kind::Box);
    EXPECT_EQ(list[0].text, "");
    EXPECT_EQ(list[1].kind, GuiDrawCommand::Kind::TextField);
    EXPECT_EQ(list[1].name, "user");
    EXPECT_EQ(list[2].kind, GuiDrawCommand::Kind::Label);
    EXPECT_EQ(list[3].kind, GuiDrawCommand::Kind::Button);
    EXPECT_EQ(list[3].text, "KAYDET");
    near(list[0].rect, c.box, "box");
    near(list[1].rect, c.field, "field");
    near(list[2].rect, c.count, "count");
    near(list[3].rect, c.save, "KAYDET");
    EXPECT_EQ(list[1].style.fontSize, c.font);
    EXPECT_EQ(list[3].style.fontSize, c.font);
    EXPECT_EQ(list[2].style.fontSize, c.countFont);
    // Panels show whatever an earlier screen left the GUI's colours at.
    EXPECT_EQ(list[0].backgroundColor.a, 1);
  }
}

TEST(SloganEditor, AnEmptyStoreOffersTheDefaultSloganAndSavesIt) {
  Editor e;
  e.Open();
  EXPECT_EQ(e.Field(), "Baba Yorgun");
  EXPECT_EQ(e.Count(), "11/13");
  EXPECT_EQ(e.Panel(), "Baba Yorgun");
  e.Save();
  EXPECT_EQ(e.w.prefs().GetString("yazi", "unset"), "Baba Yorgun");
  EXPECT_EQ(e.w.engine().pendingScene(), "girissayfasieng");
}

TEST(SloganEditor, SavesUpToThirteenLettersAndRefusesMore) {
  struct Case {
    const char* typed;
    const char* count;
    bool saved;
  };
  // Turkish letters take two bytes each but count one: 13 of them are 26 bytes.
  const Case cases[] = {
      {"", "0/13", true},
      {"ABCDEFGHIJKLM", "13/13", true},
      {"ABCDEFGHIJKLMN", "14", false},
      {"ĞÜŞİÖÇğüşıöçI", "13/13", true},
      {"ĞÜŞİÖÇğüşıöçIİ", "14", false},
      {"Yol Arkadaşım", "13/13", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Editor e("Kaderim");
    e.Open();
    EXPECT_EQ(e.Field(), "Kaderim");
    EXPECT_EQ(e.Panel(), "Kaderim");
    e.Retype(c.typed);
    EXPECT_EQ(e.Count(), c.saved ? std::string(c.count) : c.count + std::string(kWarning));
    e.Save();
    if (c.saved) {
      EXPECT_EQ(e.w.prefs().GetString("yazi", "unset"), c.typed);
      EXPECT_EQ(e.Panel(), c.typed);
      EXPECT_EQ(e.w.engine().pendingScene(), "girissayfasieng");
      continue;
    }
    // Refused: nothing stored, nothing changed, the text left to shorten.
    e.w.Run(1);
    EXPECT_EQ(e.w.prefs().GetString("yazi", "unset"), "Kaderim");
    EXPECT_EQ(e.Panel(), "Kaderim");
    EXPECT_EQ(e.w.engine().sceneName(), "yaziyaz");
    EXPECT_EQ(e.w.engine().pendingScene(), "");
    EXPECT_EQ(e.Field(), c.typed);
  }
}

TEST(SloganEditor, AfterAnEmptySloganTheNextVisitOffersTheDefaultAgain) {
  Editor e("Kaderim");
  e.Open();
  e.Retype("");
  e.Save();
  ASSERT_EQ(e.w.prefs().GetString("yazi", "unset"), "");
  e.w.Run(1);
  ASSERT_EQ(e.w.engine().sceneName(), "girissayfasieng") << "saving leads to the entry page";
  e.w.Load("yaziyaz");
  e.w.Run(1);
  EXPECT_EQ(e.Field(), "Baba Yorgun");
  EXPECT_EQ(e.Count(), "11/13");
  EXPECT_EQ(e.Panel(), "Baba Yorgun") << "the preview keeps the scene's text";
}

TEST(SloganEditor, ASavedTurkishSloganIsWhatTheTruckPaintsInTheTurkishGame) {
  const std::string slogan = "ĞÜŞİÖÇğüşıöçI";
  Editor e;
  e.w.prefs().SetString("dil", "tr");
  e.Open();
  e.Retype(slogan);
  e.Save();
  e.w.Run(1);
  ASSERT_EQ(e.w.engine().sceneName(), "girissayfasieng") << "saving leads to the entry page";
  // The entry page makes the game English, where the panel stays blank; Turkish again.
  e.w.prefs().SetString("dil", "tr");
  e.w.Load("level_0");
  e.w.Run(1);
  EXPECT_EQ(e.w.Get<haul::WorldText>("Truck/BackPanelText").text, slogan);
}

TEST(SloganEditor, OnDesktopTheMouseAndKeyboardEditTheSlogan) {
  Editor e;
  e.Open();
  const Rect field = e.Control(GuiDrawCommand::Kind::TextField).rect;
  InputSnapshot click = e.w.input;
  click.platform = haul::Platform::Desktop;
  click.mousePosition = Vec2(field.x + 10, 720 - (field.y + 10));
  click.mouseDown = click.mouseUp = true;
  e.w.Run(1, click);
  InputSnapshot keys = e.w.input;
  keys.keysDown[static_cast<std::size_t>(Key::Backspace)] = true;
  keys.typedText = "ş";  // Backspace goes first, then the typing, as in one frame of a keyboard
  e.w.Run(1, keys);
  EXPECT_EQ(e.Field(), "Baba Yorguş");
  EXPECT_EQ(e.Count(), "11/13");
}

TEST(SloganEditor, ASloganTypedOnAPhoneInAScriptIsStoredByTheGame) {
  // The phone's keyboard: a finger on the field, Backspace for every letter of the default,
  // the new slogan as typed text, and a finger on the button (script pixels, from the bottom).
  const auto script = std::filesystem::temp_directory_path() / ("haul-slogan-" + std::to_string(::getpid()));
  {
    std::ofstream f(script);
    f << "0 touch 1 began 350 450\n1 touch 1 ended 350 450\n";
    for (int i = 0; i < 11; ++i)
      f << 2 + 2 * i << " key Backspace down\n" << 3 + 2 * i << " key Backspace up\n";
    f << "30 text Yol Arkadaşım\n32 touch 1 began 350 358\n33 touch 1 ended 350 358\n";
  }
  std::ostringstream out, err;
  const int code =
      haul::Game::Main({"--headless", "--scene", "yaziyaz", "--platform", "android", "--screen", "1280x720",
                        "--input", script.string(), "--prefs", ":memory:", "--report"},
                       out, err);
  std::filesystem::remove(script);
  ASSERT_EQ(code, 0) << err.str();
  const std::string text = out.str();
  const auto report =
      nlohmann::json::parse(text.substr(text.rfind('\n', text.size() - 2) + 1), nullptr, false);
  ASSERT_TRUE(report.is_object()) << text;
  EXPECT_EQ(report["prefs"]["yazi"], "Yol Arkadaşım");
  // The entry page is where saving leads, once the game has one.
  bool asked = report["scene"] == "girissayfasieng";
  for (const auto& line : report["log"])
    asked |= line.get<std::string>().find("\"girissayfasieng\"") != std::string::npos;
  EXPECT_TRUE(asked) << report["log"].dump();
}

// The display truck is the levels' truck without its physics: the same parts, where the
// truck has them, looking the same, so the slogan previews as it will be driven.
TEST(SloganEditor, LooksLikeTheTruckOfTheLevels) {
  const auto truck = nlohmann::json::parse(haul::testing::AssetText("prefabs/Truck.json"));
  const auto shown = nlohmann::json::parse(haul::testing::AssetText("prefabs/TruckDisplay.json"));
  const auto drawn = [](const nlohmann::json& part) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& c : part.value("components", nlohmann::json::array()))
      if (c["type"] == "MeshRenderer" || c["type"] == "WorldText") out.push_back(c);
    return out;
  };
  std::vector<std::string> compared;
  for (const auto& part : truck["root"]["children"]) {
    const std::string name = part["name"];
    const bool tyre = name.rfind("Tyre", 0) == 0;
    if (drawn(part).empty() && !tyre && !part.contains("children")) continue;
    if (!part.value("active", true)) continue;  // templates such as the skid mark
    SCOPED_TRACE(name);
    const nlohmann::json* copy = nullptr;
    for (const auto& p : shown["root"]["children"])
      if (p["name"] == name) copy = &p;
    ASSERT_NE(copy, nullptr) << "missing from the display truck";
    EXPECT_EQ(drawn(*copy), drawn(part));
    EXPECT_EQ(copy->value("rotation", nlohmann::json()), part.value("rotation", nlohmann::json()));
    EXPECT_EQ(copy->value("scale", nlohmann::json()), part.value("scale", nlohmann::json()));
    EXPECT_EQ(copy->value("children", nlohmann::json()), part.value("children", nlohmann::json()));
    // A tyre stands where the suspension holds it in a level; its place along the truck is fixed.
    const auto at = part["position"], copyAt = (*copy)["position"];
    EXPECT_EQ(copyAt[0], at[0]);
    EXPECT_EQ(copyAt[2], at[2]);
    if (!tyre) {
      EXPECT_EQ(copyAt[1], at[1]);
    }
    compared.push_back(name);
  }
  EXPECT_EQ(compared.size(), shown["root"]["children"].size()) << "the display truck has no parts of its own";
}

}  // namespace
