// The settings file: what it sets, and what a bad one leaves (the defaults, and a reason).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameSettings.h"

namespace haul::testing {
namespace {

GameSettings ReadText(const std::string& text, Log& log) {
  const auto file = std::filesystem::temp_directory_path() / ("haul-settings-" + std::to_string(::getpid()));
  std::ofstream(file) << text;
  GameSettings s = GameSettings::Read(file, log);
  std::filesystem::remove(file);
  return s;
}

TEST(GameSettings, AFileSetsWhatItNames) {
  Log log(false);
  const GameSettings s = ReadText(R"({"firstScene": "loading", "interstitialAdUnitId": "unit-7",
    "bannerPublisherId": "pub-3", "ads": false, "adLoadSeconds": 0.25, "houseAdLink": "",
    "storeDetailsPrefix": "https://store.test/app?id=", "storeDeveloperPage": "https://store.test/dev?id=9",
    "socialPageAppLink": "chat://page/42", "socialPage": "https://social.test/maker",
    "privacyPolicyPage": "https://maker.test/privacy", "moreGamesPage": "https://store.test/dev?id=10",
    "otherGameId": "test.maker.other_game", "introProductId": "com.maker.trucks2",
    "storeButtonProductId": "com.maker.cargo_3"})",
                                  log);
  EXPECT_EQ(s.firstScene, "loading");
  EXPECT_EQ(s.interstitialAdUnitId, "unit-7");
  EXPECT_EQ(s.bannerPublisherId, "pub-3");
  EXPECT_FALSE(s.ads);
  EXPECT_FLOAT_EQ(s.adLoadSeconds, 0.25f);
  EXPECT_EQ(s.houseAdLink, "");
  EXPECT_EQ(s.storeDetailsPrefix, "https://store.test/app?id=");
  EXPECT_EQ(s.links, (ShellLinks{.storeDeveloperPage = "https://store.test/dev?id=9",
                                 .socialPageAppLink = "chat://page/42",
                                 .socialPage = "https://social.test/maker",
                                 .privacyPolicyPage = "https://maker.test/privacy",
                                 .moreGamesPage = "https://store.test/dev?id=10",
                                 .otherGameId = "test.maker.other_game"}));
  EXPECT_EQ(s.introProductId, "com.maker.trucks2");
  EXPECT_EQ(s.storeButtonProductId, "com.maker.cargo_3");
  EXPECT_TRUE(log.lines().empty());
}

TEST(GameSettings, ABadFileOrValueKeepsTheDefaultsAndSaysWhy) {
  const GameSettings defaults;
  struct Case {
    const char* text;
    const char* says;  // empty: nothing to say
  };
  for (const Case c : {
           Case{"", "not a JSON object"},
           Case{"[1, 2]", "not a JSON object"},
           Case{R"({"firstScene": 3})", "\"firstScene\" needs a text that is not empty, not 3"},
           Case{R"({"firstScene": ""})", "\"firstScene\" needs a text that is not empty"},
           Case{R"({"ads": "no"})", "\"ads\" needs true or false, not \"no\""},
           Case{R"({"adLoadSeconds": -1})", "\"adLoadSeconds\" needs seconds from 0 to 60, not -1"},
           Case{R"({"adLoadSeconds": 61})", "\"adLoadSeconds\" needs seconds from 0 to 60"},
           Case{R"({"interstitialAdUnitID": "x"})", "unknown setting \"interstitialAdUnitID\""},
           Case{R"({"storeDetailsPrefix": "http://store.test/?id="})",
                "\"storeDetailsPrefix\" needs an https link (the scheme \"http:\" is not https:)"},
           Case{R"({"storeDetailsPrefix": 7})",
                "\"storeDetailsPrefix\" needs an https link (it is not a text), not 7"},
           Case{R"({"privacyPolicyPage": "file:///etc/passwd"})",
                "\"privacyPolicyPage\" needs an https link"},
           Case{R"({"moreGamesPage": "-https://x.test/"})", "\"moreGamesPage\" needs an https link"},
           Case{R"({"socialPage": ""})", "\"socialPage\" needs an https link"},
           Case{R"({"storeDeveloperPage": null})", "\"storeDeveloperPage\" needs an https link"},
           // The app's link is handed to whatever takes its scheme: one plain word of a link.
           Case{R"({"socialPageAppLink": "chat://page/42 --new"})", "\"socialPageAppLink\" needs a link"},
           Case{R"({"socialPageAppLink": "page/42"})", "\"socialPageAppLink\" needs a link"},
           Case{R"({"socialPageAppLink": "-x://page"})", "\"socialPageAppLink\" needs a link"},
           Case{R"({"socialPageAppLink": "chat://"})", "\"socialPageAppLink\" needs a link"},
           Case{R"({"otherGameId": "a/b"})", "\"otherGameId\" needs a store id"},
           Case{R"({"otherGameId": "x&id=y"})", "\"otherGameId\" needs a store id"},
           // A store id goes into a link: nothing that could make it another one.
           Case{R"({"introProductId": "com.x&id=evil"})", "\"introProductId\" needs a store id"},
           Case{R"({"storeButtonProductId": ""})", "\"storeButtonProductId\" needs a store id"},
           Case{R"({"storeButtonProductId": 12})", "\"storeButtonProductId\" needs a store id"},
       }) {
    SCOPED_TRACE(c.text);
    Log log(false);
    const GameSettings s = ReadText(c.text, log);
    EXPECT_EQ(s.firstScene, defaults.firstScene);
    EXPECT_EQ(s.interstitialAdUnitId, defaults.interstitialAdUnitId);
    EXPECT_EQ(s.ads, defaults.ads);
    EXPECT_EQ(s.adLoadSeconds, defaults.adLoadSeconds);
    EXPECT_EQ(s.storeDetailsPrefix, defaults.storeDetailsPrefix);
    EXPECT_EQ(s.links, defaults.links);
    EXPECT_EQ(s.introProductId, defaults.introProductId);
    EXPECT_EQ(s.storeButtonProductId, defaults.storeButtonProductId);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
  }
}

TEST(GameSettings, NoFileIsTheDefaultsSilently) {
  Log log(false);
  const GameSettings s = GameSettings::Read("/nonexistent/settings.json", log);
  EXPECT_EQ(s.firstScene, "dilsecimiilk");
  EXPECT_EQ(s.links, ShellLinks{});
  EXPECT_TRUE(s.ads);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace haul::testing
