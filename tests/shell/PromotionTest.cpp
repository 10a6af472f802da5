// The entry page's promotion against a real HTTP server on loopback: what each answer, good
// or hostile, makes of the page, which links open and what the preference store keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "haul/web/CurlWebService.h"
#include "shell/PromotionPage.h"
#include "shell/debe.h"
#include "support/LoopbackServer.h"
#include "support/MenuTaps.h"
#include "support/TestWorld.h"
#include "support/WebAnswers.h"

namespace haul::testing {
namespace {

using Clock = std::chrono::steady_clock;
using Kind = GuiDrawCommand::Kind;

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A promotion server: /page/NAME answers with the page registered under NAME, in which
// "PICTURE" stands for this server's address of a picture; the pictures and the hostile
// answers are routes of their own.
class PromotionServer : public LoopbackServer {
 public:
  std::atomic<int> pageRequests{0};
  std::atomic<int> pictureRequests{0};

  explicit PromotionServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
    httplib::Server& s = server();
    s.Get(R"(/page/([a-z0-9-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++pageRequests;
      const auto page = pages_.find(req.matches[1]);
      if (page == pages_.end()) {
        res.status = 404;
        return;
      }
      std::string body = page->second;
      for (std::size_t at; (at = body.find("PICTURE")) != std::string::npos;)
        body.replace(at, 7, Url("/picture.png"));
      for (std::size_t at; (at = body.find("SERVER")) != std::string::npos;) body.replace(at, 6, Url(""));
      res.set_content(body, "text/plain");
    });
    s.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
      ++pictureRequests;
      res.set_content(FixtureBytes("render/fixtures/six_pixels.png"), "image/png");
    });
    s.Get("/giant.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngHeaderClaiming(100000, 100000), "image/png");
    });
    s.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("this is no picture", "image/png");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= (10u << 20)) {
          sink.done();
          return true;
        }
        const std::string chunk(64u << 10, ',');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        return Pause(0.2) && sink.write("a,b,c,", 6);
      });
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("https://", 8);
        Pause(60);
        return false;
      });
    });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/to-plain", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://0.0.0.0:" + std::to_string(port()) + "/page/direct");
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    Start();
  }

 private:
  std::map<std::string, std::string> pages_;
};

// The entry page on a phone, its promotion asking `page` with these web limits.
class PromotedEntryPage {
 public:
  PromotedEntryPage(const std::string& page, const WebLimits& limits, PreferenceStore* keep = nullptr) {
    w.engine().SetWebService(std::make_unique<CurlWebService>(w.log(), limits));
    w.engine().SetScreenSize(1280, 720);
    w.input.screenWidth = 1280;
    w.input.screenHeight = 720;
    w.input.platform = Platform::Android;
    debe::promotionUrl = page;
    if (keep)
      for (const PreferenceStore::Entry& e : keep->Entries())
        if (const auto* n = std::get_if<std::int32_t>(&e.value)) w.prefs().SetInt(e.key, *n);
    keysBefore = PromotionKeys();
    w.Load("girissayfasieng");
  }
  // Frames in real time until no request is left and the promotion is over or showing its
  // picture; a limit that does not end a request shows as still pending.
  void Settle(double seconds = 20) {
    const auto start = Clock::now();
    int quiet = 0;
    while (SecondsSince(start) < seconds && quiet < 3) {
      w.Run(1);
      quiet = w.engine().web().running() == 0 && (!PromotionActive() || promotion().cizbutton == 1)
                  ? quiet + 1
                  : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  bool PromotionActive() { return w.Object("Promotion").activeInHierarchy(); }
  bool MenuShown() { return w.Object("Menu").activeInHierarchy(); }
  debe& promotion() { return *w.Object("Promotion").GetComponent<debe>(); }
  ScreenPicture& picture() { return *w.Object("Promotion").GetComponent<ScreenPicture>(); }
  std::vector<std::string> Opened() {
    std::vector<std::string> opened;
    for (const UrlRecord& r : w.engine().urls())
      if (r.opened()) opened.push_back(r.url);
    return opened;
  }
  // Every key of the store but the language the page itself keeps.
  std::map<std::string, std::int32_t> PromotionKeys() {
    std::map<std::string, std::int32_t> keys;
    for (const PreferenceStore::Entry& e : w.prefs().Entries()) {
      if (e.key == "dil") continue;
      const auto* n = std::get_if<std::int32_t>(&e.value);
      keys[e.key] = n ? *n : -1;
    }
    return keys;
  }
  // The promotion's close buttons the last GUI pass drew (the page has a button of its own).
  std::vector<GuiDrawCommand> CloseButtons() {
    std::vector<GuiDrawCommand> buttons;
    for (const GuiDrawCommand& c : DrawnControls(w.engine(), Kind::ImageButton))
      if (c.picture && c.picture == promotion().btnTexture) buttons.push_back(c);
    return buttons;
  }
  void TouchPicture(int fingers = 1) {
    const Rect r = picture().ScreenRect();
    InputSnapshot s = w.input;
    for (int id = 1; id <= fingers; ++id)
      s.touches.push_back(Touch{id, Vec2(r.x + r.width / 2, r.y + r.height / 2), {}, TouchPhase::Began});
    w.Run(1, s);
  }
  TestWorld w;
  std::map<std::string, std::int32_t> keysBefore;  // what an earlier run left in the store
};

// The server's pages for the table; PICTURE is its picture's address.
std::map<std::string, std::string> Pages() {
  const std::string longId(10000, 'a');
  return {
      {"direct", "market://details?id=example.haul.direct,PICTURE,example.haul.direct,evet"},
      {"evet-line", "https://haul.example/line,PICTURE,example.haul.line,evet\n"},
      {"five", "https://haul.example/five,PICTURE,example.haul.five,hayir,ignored"},
      {"empty", ""},
      {"three", "https://haul.example/three,PICTURE,example.haul.three"},
      {"huge", "https://haul.example/huge,SERVER/huge,example.haul.huge,hayir"},
      {"not-picture", "https://haul.example/x,SERVER/text.png,example.haul.x,hayir"},
      {"giant", "https://haul.example/x,SERVER/giant.png,example.haul.x,hayir"},
      {"picture-missing", "https://haul.example/x,SERVER/none.png,example.haul.x,hayir"},
      {"picture-file", "https://haul.example/x,file:///etc/passwd,example.haul.x,hayir"},
      {"picture-plain", "https://haul.example/x,http://0.0.0.0:1/p.png,example.haul.x,hayir"},
      {"picture-dash", "https://haul.example/x,-o/tmp/x,example.haul.x,hayir"},
      {"sql-id", "https://haul.example/sql,PICTURE,x'); DROP TABLE prefs;--,evet"},
      {"long-id", "https://haul.example/long,PICTURE," + longId + ",evet"},
      {"link-dash", "-x,PICTURE,example.haul.x,hayir"},
      {"link-script", "javascript:alert(1),PICTURE,example.haul.x,hayir"},
      {"link-file", "file:///etc/passwd,PICTURE,example.haul.x,hayir"},
      {"link-spaced", "https://haul.example/a b,PICTURE,example.haul.x,hayir"},
  };
}

enum class Outcome {
  Back,     // the elements come back at once, nothing shown; the next visit asks again
  Direct,   // the store page opened at once and remembered
  Picture,  // the picture with its close button, the elements hidden
};

struct Case {
  const char* path;  // on the server
  Outcome outcome;
  const char* opened;  // Direct: the store page; Picture: what a touch on it opens ("" none)
};

void Check(PromotedEntryPage& page, const Case& c) {
  page.Settle();
  EXPECT_EQ(page.w.engine().web().running(), 0u) << "a request is still running";
  switch (c.outcome) {
    case Outcome::Back:
      EXPECT_TRUE(page.MenuShown());
      EXPECT_FALSE(page.PromotionActive());
      EXPECT_EQ(debe::goster, debe::kPending) << "the next visit asks again";
      EXPECT_TRUE(page.Opened().empty());
      EXPECT_EQ(page.PromotionKeys(), page.keysBefore);
      break;
    case Outcome::Direct:
      EXPECT_TRUE(page.MenuShown());
      EXPECT_FALSE(page.PromotionActive());
      EXPECT_EQ(debe::goster, debe::kDealtWith);
      EXPECT_EQ(page.Opened(), std::vector<std::string>{c.opened});
      EXPECT_EQ(
          page.PromotionKeys(),
          (std::map<std::string, std::int32_t>{{std::string(c.opened).substr(std::strlen(kStorePage)), 1}}));
      break;
    case Outcome::Picture: {
      EXPECT_FALSE(page.MenuShown());
      ASSERT_TRUE(page.PromotionActive());
      ASSERT_TRUE(page.picture().texture);
      EXPECT_EQ(page.picture().texture->width, 3) << "the server's picture, not the one waiting for it";
      EXPECT_EQ(page.CloseButtons().size(), 1u);
      EXPECT_EQ(page.PromotionKeys(), page.keysBefore);
      page.TouchPicture();
      EXPECT_TRUE(page.MenuShown());
      EXPECT_FALSE(page.PromotionActive());
      EXPECT_EQ(debe::goster, debe::kDealtWith);
      std::vector<std::string> expected;
      if (*c.opened) expected.push_back(c.opened);
      EXPECT_EQ(page.Opened(), expected);
      break;
    }
  }
  // Whatever was refused was refused with a reason, and nothing else was ever handed on.
  for (const UrlRecord& r : page.w.engine().urls()) {
    if (!r.opened()) {
      EXPECT_FALSE(r.reason.empty()) << r.url;
    }
  }
}

TEST(Promotion, EachAnswerOfTheServerEndsAsItShould) {
  PromotionServer server(Pages());
  const Case cases[] = {
      {"/page/direct", Outcome::Direct, "https://play.google.com/store/apps/details?id=example.haul.direct"},
      {"/page/evet-line", Outcome::Picture, "https://haul.example/line"},
      {"/page/five", Outcome::Picture, "https://haul.example/five"},
      {"/page/empty", Outcome::Back, ""},
      {"/page/three", Outcome::Back, ""},
      {"/page/missing", Outcome::Back, ""},  // 404
      {"/broken", Outcome::Back, ""},        // 500
      {"/huge", Outcome::Back, ""},          // ten megabytes of commas
      {"/to-file", Outcome::Back, ""},
      {"/to-plain", Outcome::Back, ""},
      {"/loop", Outcome::Back, ""},
      {"/page/huge", Outcome::Back, ""},  // a picture of ten megabytes of commas
      {"/page/not-picture", Outcome::Back, ""},
      {"/page/giant", Outcome::Back, ""},
      {"/page/picture-missing", Outcome::Back, ""},
      {"/page/picture-file", Outcome::Back, ""},
      {"/page/picture-plain", Outcome::Back, ""},
      {"/page/picture-dash", Outcome::Back, ""},
      {"/page/sql-id", Outcome::Picture, "https://haul.example/sql"},
      {"/page/long-id", Outcome::Picture, "https://haul.example/long"},
      {"/page/link-dash", Outcome::Picture, ""},
      {"/page/link-script", Outcome::Picture, ""},
      {"/page/link-file", Outcome::Picture, ""},
      {"/page/link-spaced", Outcome::Picture, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PromotedEntryPage page(server.Url(c.path), WebLimits{});
    Check(page, c);
  }
}

// A server that sends too slowly or stops sending hides the menu only until the web limits
// end its request.
TEST(Promotion, AStalledServerGivesTheMenuBackWhenItsRequestTimesOut) {
  PromotionServer server(Pages());
  WebLimits limits;
  limits.stallSeconds = 1;
  limits.totalSeconds = 3;
  for (const char* path : {"/drip", "/stall"}) {
    SCOPED_TRACE(path);
    PromotedEntryPage page(server.Url(path), limits);
    page.w.Run(2);
    EXPECT_FALSE(page.MenuShown()) << "hidden while the page is asked for";
    Check(page, {path, Outcome::Back, ""});
  }
}

// The direct opening happens once per device: a later run with the same store finds the
// product remembered and shows the picture.
TEST(Promotion, TheStorePageOpensOnceAndTheNextRunShowsThePicture) {
  PromotionServer server(Pages());
  PromotedEntryPage first(server.Url("/page/direct"), WebLimits{});
  Check(first, {"", Outcome::Direct, "https://play.google.com/store/apps/details?id=example.haul.direct"});
  EXPECT_EQ(server.pictureRequests, 0) << "no picture for a direct opening";

  PromotedEntryPage later(server.Url("/page/direct"), WebLimits{}, &first.w.prefs());
  Check(later, {"", Outcome::Picture, "market://details?id=example.haul.direct"});
  EXPECT_EQ(later.PromotionKeys(), (std::map<std::string, std::int32_t>{{"example.haul.direct", 1}}));
}

// Visits of the entry page within one run: an empty answer asks again next time; once the
// close button has been pressed, nothing is asked for again and the menu shows at once.
TEST(Promotion, ClosedOnceItStaysClosedForTheRunButAnEmptyAnswerIsAskedAgain) {
  PromotionServer server(Pages());
  PromotedEntryPage page(server.Url("/page/empty"), WebLimits{});
  Check(page, {"", Outcome::Back, ""});
  page.w.Load("girissayfasieng");
  page.Settle();
  EXPECT_EQ(server.pageRequests, 2);

  debe::promotionUrl = server.Url("/page/five");
  page.w.Load("girissayfasieng");
  page.Settle();
  ASSERT_EQ(page.CloseButtons().size(), 1u);
  // The button over the picture's top right corner, as wide as a twelfth of the screen.
  const Rect button = page.CloseButtons()[0].rect;
  EXPECT_FLOAT_EQ(button.width, 1280.0f / 12);
  EXPECT_FLOAT_EQ(button.x, (1280 + (1280 - 1280.0f / 9)) * 0.5f - 1280.0f / 25);
  const Rect shown = page.picture().pixelInset;
  EXPECT_FLOAT_EQ(shown.x, 1280.0f / 18);
  EXPECT_FLOAT_EQ(shown.y, 720.0f / 12 - 10);
  TapGui(page.w, button);
  EXPECT_TRUE(page.MenuShown());
  EXPECT_FALSE(page.PromotionActive());
  EXPECT_TRUE(page.Opened().empty()) << "the close button opens nothing";

  const int asked = server.pageRequests;
  page.w.Load("girissayfasieng");
  page.w.Run(1);
  EXPECT_TRUE(page.MenuShown());
  EXPECT_FALSE(page.PromotionActive());
  page.Settle();
  EXPECT_EQ(server.pageRequests, asked);
}

// A touch on the waiting picture ends the promotion before any answer: the link it opens is
// still the empty one, so nothing opens; the request it no longer waits for is dropped.
TEST(Promotion, ATouchBeforeTheAnswerEndsItWithNothingOpened) {
  PromotionServer server(Pages());
  WebLimits limits;
  limits.stallSeconds = 30;
  PromotedEntryPage page(server.Url("/stall"), limits);
  page.w.Run(1);
  page.TouchPicture(2);
  EXPECT_TRUE(page.MenuShown());
  EXPECT_EQ(debe::goster, debe::kDealtWith);
  ASSERT_EQ(page.w.engine().urls().size(), 2u) << "two touches in one frame each do it";
  EXPECT_TRUE(page.Opened().empty());
  page.w.Run(2);
  EXPECT_EQ(page.w.engine().web().running(), 0u);
}

TEST(Promotion, ThePageIsAskedForWithAFreshQueryEveryTime) {
  for (const std::string url : {"https://haul.example/p.txt", "https://haul.example/p?x=1", ""}) {
    const std::string asked = debe::URLAntiCacheRandomizer(url);
    SCOPED_TRACE(asked);
    ASSERT_EQ(asked.size(), url.size() + 3 + 14);
    EXPECT_EQ(asked.substr(0, url.size() + 3), url + "?p=");
    const long long first = std::stoll(asked.substr(url.size() + 3, 7));
    const long long second = std::stoll(asked.substr(url.size() + 10, 7));
    for (const long long n : {first, second}) {
      EXPECT_GE(n, 1000000);
      EXPECT_LT(n, 8000000);
    }
  }
  EXPECT_NE(debe::URLAntiCacheRandomizer("a"), debe::URLAntiCacheRandomizer("a"));
}

TEST(Promotion, ThePageIsSplitAtEveryCommaWithNothingTrimmed) {
  struct Split {
    const char* body;
    std::size_t fields;
    const char* direklink;
    const char* direk;
    bool empty;
    bool direct;
  };
  const Split cases[] = {
      {"a,b,c.d,evet", 4, "c.d", "evet", false, true},
      {"a,b,c.d,evet\n", 4, "c.d", "evet\n", false, false},
      {"a,b,c.d, evet", 4, "c.d", " evet", false, false},
      {"a,b,c.d,hayir,evet", 5, "c.d", "hayir", false, false},
      {",,,", 4, "", "", false, false},
      {"a,b,,evet", 4, "", "evet", false, false},  // no id: nothing to open or remember
      {"a,b,c d,evet", 4, "c d", "evet", false, false},
      {"a,b,c", 3, "", "", true, false},
      {"", 0, "", "", true, false},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.body);
    const PromotionPage page = PromotionPage::Read(c.body);
    EXPECT_EQ(page.empty, c.empty);
    EXPECT_EQ(page.fields, c.fields);
    EXPECT_EQ(page.direklink, c.direklink);
    EXPECT_EQ(page.direk, c.direk);
    EXPECT_EQ(page.AsksDirectOpening(), c.direct);
  }
}

// What a player's run does with a real server: the headless game paced by the clock, the
// address given on the command line, the report saying what was asked for and opened.
TEST(Promotion, AHeadlessRunTalksToTheServerItIsPointedAt) {
  PromotionServer server(Pages());
  std::ostringstream out, err;
  const int code =
      Game::Main({"--headless", "--realtime", "--scene", "girissayfasieng", "--frames", "90", "--prefs",
                  ":memory:", "--report", "--set", "promotionUrl=" + server.Url("/page/direct")},
                 out, err);
  ASSERT_EQ(code, 0) << err.str();
  const std::string text = out.str();
  const auto report = nlohmann::json::parse(text.substr(text.rfind('\n', text.size() - 2) + 1));
  ASSERT_EQ(report["web"].size(), 1u) << report["web"].dump();
  EXPECT_EQ(report["web"][0]["outcome"], "ok");
  EXPECT_EQ(report["web"][0]["url"].get<std::string>().rfind(server.Url("/page/direct?p="), 0), 0u);
  ASSERT_EQ(report["urls"].size(), 1u) << report["urls"].dump();
  EXPECT_EQ(report["urls"][0]["url"], "https://play.google.com/store/apps/details?id=example.haul.direct");
  EXPECT_EQ(report["prefs"]["example.haul.direct"], 1);
  EXPECT_EQ(report["objects"]["Menu"]["active"], true);

  // Nothing listens: the promotion ends quietly and the page is there.
  std::ostringstream out2, err2;
  ASSERT_EQ(
      Game::Main(
          {"--headless", "--scene", "girissayfasieng", "--frames", "30", "--prefs", ":memory:", "--report",
           "--set", "promotionUrl=http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"},
          out2, err2),
      0)
      << err2.str();
  const std::string text2 = out2.str();
  const auto report2 = nlohmann::json::parse(text2.substr(text2.rfind('\n', text2.size() - 2) + 1));
  EXPECT_EQ(report2["web"][0]["outcome"], "failed");
  EXPECT_EQ(report2["objects"]["Menu"]["active"], true);
  EXPECT_EQ(report2["objects"]["Promotion"]["active"], false);
}

}  // namespace
}  // namespace haul::testing
