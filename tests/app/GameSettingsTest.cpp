// The settings file: what it sets, and what a bad one leaves (the defaults, and a reason).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/GameSettings.h"

namespace haul::testing {
namespace {

// Takes the settings through a real file, so opening and parsing are tested along with the values.
// The process id in the name keeps test programs running side by side apart, and within one
// process each call rewrites the file and removes it again.
GameSettings ReadText(const std::string& text, Log& log) {
  const auto file = std::filesystem::temp_directory_path() / ("haul-settings-" + std::to_string(::getpid()));
  // The temporary stream is flushed and closed at the semicolon; a named one would still be open,
  // perhaps with unwritten text, when Read opens the file.
  std::ofstream(file) << text;
  GameSettings s = GameSettings::Read(file, log);
  std::filesystem::remove(file);
  return s;
}

// One file names many settings at once, so a key wired to the wrong field shows up as a wrong
// value here.
TEST(GameSettings, AFileSetsWhatItNames) {
  Log log(false);
  const GameSettings s = ReadText(R"({"firstScene": "loading", "interstitialAdUnitId": "unit-7",
    "bannerPublisherId": "pub-3", "ads": false, "adLoadSeconds": 0.25, "houseAdLink": "",
    "storeDetailsPrefix": "https://store.test/app?id=", "storeDeveloperPage": "https://store.test/dev?id=9",
    "socialPageAppLink": "chat://page/42", "socialPage": "https://social.test/maker",
    "privacyPolicyPage": "https://maker.test/privacy", "moreGamesPage": "https://store.test/dev?id=10",
    "otherGameId": "test.maker.other_game", "introProductId": "com.maker.trucks2",
    "storeButtonProductId": "com.maker.cargo_3", "webHttpsOnly": false, "webRedirects": 5,
    "webTextBytes": 1000, "webPictureBytes": 200000, "webConnectSeconds": 2.5,
    "webStallBytesPerSecond": 0, "webStallSeconds": 1, "webTotalSeconds": 4,
    "worldRenderScale": 0.75})",
                                  log);
  EXPECT_EQ(s.firstScene, "loading");
  EXPECT_EQ(s.interstitialAdUnitId, "unit-7");
  EXPECT_EQ(s.bannerPublisherId, "pub-3");
  EXPECT_FALSE(s.ads);
  EXPECT_FLOAT_EQ(s.adLoadSeconds, 0.25f);
  EXPECT_FLOAT_EQ(s.worldRenderScale, 0.75f);
  // An empty text is a valid value for this setting, whereas "firstScene" refuses one in the next
  // test.
  EXPECT_EQ(s.houseAdLink, "");
  EXPECT_EQ(s.storeDetailsPrefix, "https://store.test/app?id=");
  // The links are compared as a whole. A member left out of this list would be expected at its
  // default, so a new link setting needs an entry both here and in the text above. Designated
  // initializers must follow the order in which the struct declares its members.
  EXPECT_EQ(s.links, (ShellLinks{.storeDeveloperPage = "https://store.test/dev?id=9",
                                 .socialPageAppLink = "chat://page/42",
                                 .socialPage = "https://social.test/maker",
                                 .privacyPolicyPage = "https://maker.test/privacy",
                                 .moreGamesPage = "https://store.test/dev?id=10",
                                 .otherGameId = "test.maker.other_game"}));
  EXPECT_EQ(s.introProductId, "com.maker.trucks2");
  EXPECT_EQ(s.storeButtonProductId, "com.maker.cargo_3");
  EXPECT_FALSE(s.web.httpsOnly);
  EXPECT_EQ(s.web.maxRedirects, 5);
  EXPECT_EQ(s.web.maxTextBytes, 1000u);
  EXPECT_EQ(s.web.maxPictureBytes, 200000u);
  EXPECT_FLOAT_EQ(s.web.connectSeconds, 2.5f);
  // Zero is accepted for the stall rate, although a stall time of 0 seconds is refused below.
  EXPECT_EQ(s.web.stallBytesPerSecond, 0u);
  EXPECT_FLOAT_EQ(s.web.stallSeconds, 1);
  EXPECT_FLOAT_EQ(s.web.totalSeconds, 4);
  // An unknown name or a refused value writes a line, so an empty log shows that each key above
  // was recognised and taken.
  EXPECT_TRUE(log.lines().empty());
}

// Each case is wrong in one way only, and must leave the compared settings at their defaults and
// log one reason. For {"adLoadSeconds": 61}, the value lies just past the upper limit of 60, so
// the field keeps its default instead of being clamped to 60, and the line names the setting and
// its range.
TEST(GameSettings, ABadFileOrValueKeepsTheDefaultsAndSaysWhy) {
  // Comparing with a default-constructed object keeps the test valid when a default is changed.
  const GameSettings defaults;
  struct Case {
    const char* text;
    const char* says;  // empty: nothing to say
  };
  for (const Case c : {
           // The first two cases fail as whole files, the rest at a single setting. An empty file
           // counts as a bad one and is reported, unlike a file that does not exist. Names are
           // matched by exact case: "interstitialAdUnitID" differs from the real name only in its
           // last letter and is unknown.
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
           Case{R"({"webHttpsOnly": "no"})", "\"webHttpsOnly\" needs true or false"},
           Case{R"({"webRedirects": 11})", "\"webRedirects\" needs redirects from 0 to 10, not 11"},
           Case{R"({"webRedirects": 2.5})", "\"webRedirects\" needs redirects from 0 to 10, not 2.5"},
           Case{R"({"webTextBytes": 0})", "\"webTextBytes\" needs bytes from 1 to 16777216"},
           Case{R"({"webPictureBytes": -4})", "\"webPictureBytes\" needs bytes from 1 to 67108864"},
           Case{R"({"webStallSeconds": 0})", "\"webStallSeconds\" needs seconds from 0.1 to 600, not 0"},
           Case{R"({"webTotalSeconds": "30"})", "\"webTotalSeconds\" needs seconds from 0.1 to 600"},
           Case{R"({"webConnectSeconds": 601})", "\"webConnectSeconds\" needs seconds from 0.1 to 600"},
           Case{R"({"worldRenderScale": 0.25})",
                "\"worldRenderScale\" needs 0 (automatic) or a share from 0.5 to 1, not 0.25"},
           Case{R"({"worldRenderScale": 1.5})",
                "\"worldRenderScale\" needs 0 (automatic) or a share from 0.5 to 1"},
       }) {
    SCOPED_TRACE(c.text);
    // A fresh log for each case, so that the count of one line below concerns this text alone.
    Log log(false);
    const GameSettings s = ReadText(c.text, log);
    EXPECT_EQ(s.firstScene, defaults.firstScene);
    EXPECT_EQ(s.interstitialAdUnitId, defaults.interstitialAdUnitId);
    EXPECT_EQ(s.ads, defaults.ads);
    // Floats are compared exactly on purpose: a refused value must leave the default untouched,
    // not merely close to it.
    EXPECT_EQ(s.adLoadSeconds, defaults.adLoadSeconds);
    EXPECT_EQ(s.worldRenderScale, defaults.worldRenderScale);
    EXPECT_EQ(s.storeDetailsPrefix, defaults.storeDetailsPrefix);
    EXPECT_EQ(s.links, defaults.links);
    EXPECT_EQ(s.introProductId, defaults.introProductId);
    EXPECT_EQ(s.storeButtonProductId, defaults.storeButtonProductId);
    EXPECT_EQ(s.web.httpsOnly, defaults.web.httpsOnly);
    EXPECT_EQ(s.web.maxRedirects, defaults.web.maxRedirects);
    EXPECT_EQ(s.web.maxTextBytes, defaults.web.maxTextBytes);
    EXPECT_EQ(s.web.maxPictureBytes, defaults.web.maxPictureBytes);
    EXPECT_EQ(s.web.stallSeconds, defaults.web.stallSeconds);
    EXPECT_EQ(s.web.totalSeconds, defaults.web.totalSeconds);
    EXPECT_EQ(s.web.connectSeconds, defaults.web.connectSeconds);
    // Exactly one line is wanted, so a reason that is missing or given twice fails. It is an
    // ASSERT because the next line indexes the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    // The expected text is searched for within the line, so a case may give only the part that
    // matters to it and leave out the ending that quotes the value.
    EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
  }
}

// The first half reads a file with overrides laid over it; the second gives single overrides to
// CheckOverrides, which returns whether they are acceptable and explains a refusal in `error`.
TEST(GameSettings, CommandLineValuesLieOverTheFilesAndBadOnesAreRefused) {
  Log log(false);
  // ReadText takes no overrides, so the file is written here. Sharing its name is harmless, since
  // ReadText removes its own file before returning.
  const auto file = std::filesystem::temp_directory_path() / ("haul-settings-" + std::to_string(::getpid()));
  std::ofstream(file) << R"({"firstScene": "loading", "adLoadSeconds": 3, "webStallSeconds": 5})";
  // Overrides arrive as text and are converted to the setting's type: "adLoadSeconds" is 3 in the
  // file and "0.5" here, and ends as 0.5. A setting the file does not name, such as
  // "webHttpsOnly", can be overridden too.
  const GameSettings s = GameSettings::Read(file,
                                            {{"adLoadSeconds", "0.5"},
                                             {"webStallSeconds", "1"},
                                             {"webHttpsOnly", "false"},
                                             {"houseAdLink", ""},
                                             {"privacyPolicyPage", "https://maker.test/p?a=b=c"}},
                                            log);
  std::filesystem::remove(file);
  EXPECT_EQ(s.firstScene, "loading");  // from the file, not overridden
  EXPECT_FLOAT_EQ(s.adLoadSeconds, 0.5f);
  EXPECT_FLOAT_EQ(s.web.stallSeconds, 1);
  EXPECT_FALSE(s.web.httpsOnly);
  // An override with an empty value still counts as given.
  EXPECT_EQ(s.houseAdLink, "");
  // The equals signs inside the value must survive, as links with queries contain them.
  EXPECT_EQ(s.links.privacyPolicyPage, "https://maker.test/p?a=b=c");
  EXPECT_TRUE(log.Contains("settings: webStallSeconds set to \"1\" for this run"));

  struct Case {
    const char* name;
    const char* value;
    const char* error;  // empty: taken
  };
  // The accepted cases include 0 redirects, the lower limit. A number must use up the whole text,
  // so "1s" is refused rather than read as 1, and "2.5" is no count of redirects. The refused
  // value is quoted as it was typed, while a number from a file is reported without quotes.
  for (const Case c : {
           Case{"webRedirects", "0", ""},
           Case{"ads", "true", ""},
           Case{"firstScene", "main_menu", ""},
           Case{"bogus", "1", "--set: no setting is named \"bogus\""},
           Case{"Ads", "true", "--set: no setting is named \"Ads\""},
           Case{"ads", "yes", "--set ads: needs true or false, not \"yes\""},
           Case{"webRedirects", "many", "--set webRedirects: needs redirects from 0 to 10, not \"many\""},
           Case{"webRedirects", "2.5", "--set webRedirects: needs redirects from 0 to 10, not \"2.5\""},
           Case{"webTotalSeconds", "0", "--set webTotalSeconds: needs seconds from 0.1 to 600, not \"0\""},
           Case{"webTotalSeconds", "1s", "--set webTotalSeconds: needs seconds from 0.1 to 600, not \"1s\""},
           Case{"firstScene", "", "--set firstScene: needs a text that is not empty, not \"\""},
           Case{"socialPage", "http://x.test/",
                "--set socialPage: needs an https link (the scheme \"http:\" is not https:), not "
                "\"http://x.test/\""},
       }) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    std::string error;
    // The right-hand side is true when the case expects no error, so the return value and the
    // message must agree.
    EXPECT_EQ(GameSettings::CheckOverrides({{c.name, c.value}}, error), *c.error == '\0');
    // The whole message is compared here, and an accepted override must leave `error` empty.
    EXPECT_EQ(error, c.error);
  }
}

// Every setting is one a reader of the README can look up.
TEST(GameSettings, TheReadmeListsEverySetting) {
  // The README is looked up one folder above the fixtures, so moving either of them breaks this
  // path.
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/../README.md");
  const std::string readme{std::istreambuf_iterator<char>(in), {}};
  // A file that cannot be opened reads as an empty text; stopping here gives one clear failure
  // instead of one for each setting.
  ASSERT_FALSE(readme.empty());
  // The names come from the settings code itself, so a new setting fails here until it is
  // documented. The backticks around the name matter: without them "socialPage" would be found
  // inside "socialPageAppLink" and pass without an entry of its own.
  for (const std::string& name : GameSettings::Names())
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name;
}

// A missing file is a normal way to run and logs nothing, in contrast to an empty one.
TEST(GameSettings, NoFileIsTheDefaultsSilently) {
  Log log(false);
  const GameSettings s = GameSettings::Read("/nonexistent/settings.json", log);
  // The default is spelled out here, unlike in the tests that compare with a default object, so
  // changing the first scene means changing this line too.
  EXPECT_EQ(s.firstScene, "dilsecimiilk");
  EXPECT_EQ(s.links, ShellLinks{});
  EXPECT_TRUE(s.ads);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace haul::testing
