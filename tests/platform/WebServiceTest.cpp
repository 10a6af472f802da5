// The web service against a real HTTP server on loopback: what each kind of answer and each
// limit makes of a request, how routines wait for one, and how requests end with the run.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/RunReport.h"
#include "haul/web/CurlWebService.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"
#include "support/WebAnswers.h"

namespace haul::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kHugeBody = 10u << 20;  // bytes

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The default limits, but with the stall and overall clocks short enough that a test sees
// them end a request within seconds, and long enough that a loaded machine's late answer is
// not taken for one.
WebLimits QuickLimits() {
  WebLimits limits;
  limits.stallSeconds = 2.0f;
  limits.totalSeconds = 5.0f;
  return limits;
}

// Longer than any request of the tables may take, even on a loaded machine, and well short of
// the default limits (15 s stall, 30 s in all): a limit that is not applied shows as a hang.
constexpr double kPrompt = 12;

// The answers a server may give, good and bad.
class WebServer : public LoopbackServer {
 public:
  std::atomic<std::size_t> hugeSent{0};  // bytes of /huge the server got written
  std::atomic<int> requests{0};

  WebServer() {
    httplib::Server& s = server();
    s.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, road", "text/plain");
    });
    s.Get("/empty",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // Ten megabytes with no length said beforehand: only the cap, as it arrives, stops it.
    s.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(64u << 10, 'x');
        while (hugeSent < kHugeBody) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
          hugeSent += chunk.size();
        }
        sink.done();
        return true;
      });
    });
    // The same with its length in the header: refused before the body comes.
    s.Get("/huge-declared", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kHugeBody, "text/plain",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 const std::string chunk(64u << 10, 'x');
                                 return sink.write(chunk.data(), chunk.size());
                               });
    });
    // 50 bytes a second, half the stall rate, for ever.
    s.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        return Pause(0.2) && sink.write("0123456789", 10);
      });
    });
    // A few bytes, then nothing.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("start", 5);
        Pause(30);
        return false;
      });
    });
    // Well above the stall rate (4000 bytes a second), but never done.
    s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(200, 'y');
        return Pause(0.05) && sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // Plain http to an address that is not loopback (it would be this machine all the same,
    // so a fault here shows as a success, never as traffic elsewhere).
    s.Get("/to-plain", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://0.0.0.0:" + std::to_string(port()) + "/text");
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0)
        res.set_content("arrived", "text/plain");
      else
        res.set_redirect("/hop/" + std::to_string(n - 1), 302);
    });
    s.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(FixtureBytes("render/fixtures/six_pixels.png"), "image/png");
    });
    s.Get("/giant.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngHeaderClaiming(100000, 100000), "image/png");
    });
    Start();
  }
};

struct Case {
  std::string url;
  WebRequestKind kind;
  int status;
  const char* text;   // a text request's body
  const char* error;  // part of the error; empty: it succeeds
  int redirects = 0;
  double notBefore = 0;  // seconds from the start before which it must not have ended
};
constexpr auto T = WebRequestKind::Text;
constexpr auto I = WebRequestKind::Image;

// Asks for every case at once and polls as frames would, as the multi interface carries them
// side by side; checks each response, its record and its log line.
std::vector<WebRequest> RunTable(const std::vector<Case>& cases, const WebLimits& limits) {
  Log log(false);
  CurlWebService web(log, limits);
  const auto start = Clock::now();
  std::vector<WebRequest> requests;
  requests.reserve(cases.size());
  std::vector<double> endedAt(cases.size(), -1);
  for (const Case& c : cases) requests.push_back(web.Get(c.url, c.kind));
  for (bool all = false; !all && SecondsSince(start) < kPrompt;) {
    web.Poll();
    all = true;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      if (requests[i].done() && endedAt[i] < 0) endedAt[i] = SecondsSince(start);
      all = all && requests[i].done();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.url + " as " + WebRequestKindName(c.kind));
    EXPECT_TRUE(requests[i].done()) << "still running: a limit was not applied";
    if (!requests[i].done()) continue;
    const WebResponse& r = requests[i].response();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.redirects, c.redirects);
    if (*c.error == '\0') {
      EXPECT_TRUE(r.ok()) << r.error;
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    if (c.kind == T) {
      EXPECT_EQ(r.text, c.text);
    }
    EXPECT_EQ(r.picture != nullptr, c.kind == I && r.ok());
    EXPECT_GE(endedAt[i], c.notBefore);
    // What the log and the records say is what the handle says.
    EXPECT_EQ(web.records().at(i).url, c.url);
    EXPECT_EQ(web.records().at(i).error, r.error);
    EXPECT_EQ(web.records().at(i).status, r.status);
    EXPECT_TRUE(log.Contains("web: " + c.url + ": " + (r.ok() ? "ok" : "failed")));
  }
  EXPECT_EQ(web.running(), 0u);
  return requests;
}

// What each kind of answer makes of a request, with the limits of a real run, so a late
// answer on a loaded machine is still an answer.
TEST(WebService, EachAnswerEndsTheRequestAsItShould) {
  WebServer server;
  const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/text";
  const std::vector<Case> cases = {
      {server.Url("/text"), T, 200, "hello, road", ""},
      {server.Url("/empty"), T, 200, "", ""},
      {server.Url("/missing"), T, 404, "no such page", "HTTP status 404"},
      {server.Url("/broken"), T, 500, "", "HTTP status 500"},
      {server.Url("/huge"), T, 200, "", "the body is over its limit of 65536 bytes"},
      {server.Url("/huge-declared"), T, 200, "", "the body is over its limit of 65536 bytes"},
      {server.Url("/to-file"), T, 302, "", "redirect to file:///etc/passwd refused: the scheme \"file:\""},
      {server.Url("/to-plain"), T, 302, "", "refused: plain http goes only to this machine"},
      {server.Url("/loop"), T, 302, "", "more than 3 redirects", 3},
      {server.Url("/hop/3"), T, 200, "arrived", "", 3},
      {server.Url("/hop/4"), T, 302, "", "more than 3 redirects", 3},
      {server.Url("/picture.png"), I, 200, "", ""},
      {server.Url("/text"), I, 200, "", "not a picture the game shows: not a PNG or JPEG picture"},
      {server.Url("/giant.png"), I, 200, "",
       "picture of 100000x100000 pixels is over the limit of 4096x4096"},
      // Nothing listens there: refused at once, long before the 10 s connect limit.
      {closed, T, 0, "", "cannot connect"},
  };
  const std::vector<WebRequest> requests = RunTable(cases, WebLimits{});
  if (HasFailure()) return;
  const WebResponse& picture = requests[11].response();
  ASSERT_TRUE(picture.picture);
  EXPECT_EQ(picture.picture->width, 3);
  EXPECT_EQ(picture.picture->height, 2);
  EXPECT_EQ(picture.picture->rgba.size(), 3u * 2u * 4u);
  // The cap held while receiving: nothing past it was kept, and the server was stopped
  // long before its ten megabytes were out.
  EXPECT_LE(requests[4].response().bytes, 65536u);
  EXPECT_LT(server.hugeSent, kHugeBody);
  EXPECT_EQ(requests[5].response().bytes, 0u);
}

// A server that sends too slowly, stops sending, or never ends is cut off by the stall and
// overall limits, never sooner; the error says which limit it was.
TEST(WebService, TheStallAndOverallLimitsEndSlowAndEndlessAnswers) {
  WebServer server;
  const std::vector<Case> cases = {
      {server.Url("/drip"), T, 200, "", "stalled: under 100 bytes a second for 2 s", 0, 1.95},
      {server.Url("/stall"), T, 200, "", "stalled: under 100 bytes a second for 2 s", 0, 1.95},
      {server.Url("/endless"), T, 200, "", "took longer than 5 s in all", 0, 4.95},
  };
  RunTable(cases, QuickLimits());
}

// A listening socket on loopback that never accepts, its queue already full: a connection
// to it is neither refused nor made, as with a server that does not answer.
class FullListener {
 public:
  FullListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 0) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
    port_ = ntohs(a.sin_port);
    for (int& f : fillers_) {
      f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      // Non-blocking: it is in progress, and stays so, which is the point.
      (void)::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~FullListener() {
    for (const int f : fillers_) ::close(f);
    ::close(fd_);
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_;
  int port_ = 0;
  int fillers_[4] = {};
};

TEST(WebService, AConnectionThatIsNeverMadeEndsAtTheConnectLimit) {
  const FullListener listener;
  Log log(false);
  WebLimits limits = QuickLimits();
  limits.connectSeconds = 0.3f;
  limits.stallSeconds = 20;  // the connect limit ends it, not the stall or the overall limit
  limits.totalSeconds = 30;
  CurlWebService web(log, limits);
  const auto start = Clock::now();
  const WebRequest r = web.GetText(listener.Url());
  while (!r.done() && SecondsSince(start) < 5) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(r.done());
  EXPECT_EQ(r.response().error, "no connection within 0.3 s");
  // The error says which limit ended it; how soon after 0.3 s depends on the machine's load.
  EXPECT_GE(SecondsSince(start), 0.25);
}

TEST(WebService, AddressesOutsideTheRuleAreRefusedBeforeAnythingConnects) {
  WebServer server;
  Log log(false);
  CurlWebService web(log, WebLimits{});
  for (const std::string& url :
       {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"),
        "http://0.0.0.0:" + std::to_string(server.port()) + "/text", server.Url("/te xt"), std::string("")}) {
    SCOPED_TRACE(url);
    const WebRequest r = web.GetText(url);
    ASSERT_TRUE(r.done()) << "refused as it is asked for, with no poll";
    EXPECT_EQ(r.response().error.rfind("refused: ", 0), 0u) << r.response().error;
  }
  web.Poll();
  EXPECT_EQ(server.requests, 0);
  // The setting that lets plain http go anywhere.
  WebLimits anywhere;
  anywhere.httpsOnly = false;
  CurlWebService open(log, anywhere);
  const WebRequest r = open.GetText("http://0.0.0.0:" + std::to_string(server.port()) + "/text");
  EXPECT_FALSE(r.done());
}

// Waits for one request in a routine, as game code does.
class Fetcher : public BehaviourOf<Fetcher> {
 public:
  static void Fields(FieldTable<Fetcher>&) {}
  std::optional<WebResponse> got;
  long long resumedInFrame = -1;

  Routine Fetch(std::string url) {
    const WebResponse r = co_await engine().web().GetText(std::move(url));
    got = r;
    resumedInFrame = engine().time().frameCount;
  }
};

class WebInTheGame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().SetScene("empty", {});
    object = world.engine().CreateObject("fetcher");
    fetcher = object->AddComponent<Fetcher>();
    world.Run(1);
  }
  // Runs frames until `done` or `seconds` of real time have passed.
  template <class F>
  void RunUntil(F done, double seconds = 5) {
    const auto start = Clock::now();
    while (!done() && SecondsSince(start) < seconds) {
      world.Run(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  WebServer server;
  TestWorld world;
  SceneObject* object = nullptr;
  Fetcher* fetcher = nullptr;
};

TEST_F(WebInTheGame, ARoutineWaitsForTheAnswerAndTheReportListsIt) {
  fetcher->StartCoroutine(fetcher->Fetch(server.Url("/text")));
  EXPECT_FALSE(fetcher->got) << "a request is never answered inside the call";
  const long long asked = world.engine().time().frameCount;
  RunUntil([&] { return fetcher->got.has_value(); });
  ASSERT_TRUE(fetcher->got);
  EXPECT_EQ(fetcher->got->text, "hello, road");
  EXPECT_GT(fetcher->resumedInFrame, asked);

  // A refused address is answered at once: the routine goes on without waiting a frame.
  fetcher->got.reset();
  fetcher->StartCoroutine(fetcher->Fetch("file:///etc/passwd"));
  ASSERT_TRUE(fetcher->got);
  EXPECT_EQ(fetcher->resumedInFrame, world.engine().time().frameCount);

  const nlohmann::json web = BuildRunReport(world.engine(), 0)["web"];
  EXPECT_EQ(web, nlohmann::json::parse(R"([
      {"url": ")" + server.Url("/text") +
                                       R"(", "kind": "text", "outcome": "ok", "status": 200,
       "bytes": 11, "redirects": 0},
      {"url": "file:///etc/passwd", "kind": "text", "outcome": "failed", "status": 0, "bytes": 0,
       "redirects": 0, "error": "refused: the scheme \"file:\" is not https:"}])"))
      << web.dump();
  EXPECT_TRUE(world.log().Contains("web: get text " + server.Url("/text")));
  EXPECT_TRUE(world.log().Contains("web: " + server.Url("/text") + ": ok, status 200, 11 bytes"));
}

TEST_F(WebInTheGame, ARequestNobodyWaitsForAnyMoreEndsAtTheNextFrame) {
  fetcher->StartCoroutine(fetcher->Fetch(server.Url("/stall")));
  RunUntil([] { return false; }, 0.2);  // the server has it, and sends nothing more
  world.engine().Destroy(object);       // the routine, and the handle it held, go with it
  world.Run(2);
  ASSERT_EQ(world.engine().web().records().size(), 1u);
  EXPECT_EQ(world.engine().web().records()[0].error, "cancelled: nothing waits for it any more");
  EXPECT_EQ(world.engine().web().running(), 0u);
}

TEST(WebService, QuittingWhileATransferIsStalledEndsItAtOnce) {
  WebServer server;
  Options o;
  o.headless = true;
  o.prefsPath = ":memory:";
  o.frames = 100000;  // far more than the run needs: the quit ends it
  o.framesGiven = true;
  o.realtime = true;
  o.report = true;
  Game game(o);
  Fetcher* fetcher = nullptr;
  Clock::time_point quitAt;
  const auto player = [&](long long frame, Engine& engine, const Game::EventSink&) {
    if (frame == 0) {
      engine.SetScene("empty", {});
      fetcher = engine.CreateObject("fetcher")->AddComponent<Fetcher>();
    } else if (frame == 1) {
      fetcher->StartCoroutine(fetcher->Fetch(server.Url("/stall")));
    } else if (frame == 30) {  // half a second into the stall, with 15 s before it would end
      engine.Quit();
      quitAt = Clock::now();
    }
    return true;
  };
  std::ostringstream out, err;
  EXPECT_EQ(game.RunHeadless(out, err, player), 0) << err.str();
  EXPECT_LT(SecondsSince(quitAt), 2.0);
  EXPECT_EQ(game.engine().web().running(), 0u);
  const std::string text = out.str();
  const auto report = nlohmann::json::parse(text.substr(text.rfind('\n', text.size() - 2) + 1));
  ASSERT_EQ(report["web"].size(), 1u) << report["web"].dump();
  EXPECT_EQ(report["web"][0]["error"], "cancelled: the game quit");
  EXPECT_EQ(report["web"][0]["outcome"], "failed");
  EXPECT_TRUE(report["quit"].get<bool>());
}

}  // namespace
}  // namespace haul::testing
