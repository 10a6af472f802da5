// The engine's OpenURL: the policy decides, the opener gets only what it allows, the caller
// learns whether the link went, and every link asked for is kept with what became of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "haul/web/UrlOpener.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// An opener that writes down what it is given, and fails when told to.
class CapturingOpener : public UrlOpener {
 public:
  // Keeps a reference, not a copy: the engine takes over the opener, and the test still reads the
  // links from its own vector. That vector must exist whenever Open runs.
  explicit CapturingOpener(std::vector<std::string>& given, bool fail = false) : given_(given), fail_(fail) {}
  Result Open(const std::string& link) override {
    // Noted before the failure check, so a link counts as given even when opening it fails.
    given_.push_back(link);
    // This detail comes back as the record's reason and at the end of the log line.
    if (fail_) return {.outcome = UrlOutcome::Failed, .detail = "no browser here"};
    return {.outcome = UrlOutcome::Opened, .detail = "started"};
  }

 private:
  std::vector<std::string>& given_;
  bool fail_;
};

std::size_t LinesWith(const Log& log, const std::string& part) {
  std::size_t n = 0;
  // Adds one for a line that holds the part, however often it occurs there.
  for (const std::string& line : log.lines()) n += line.find(part) != std::string::npos;
  return n;
}

TEST(UrlOpening, OnlyAllowedLinksReachTheOpenerAndTheCallerLearnsWhichWent) {
  TestWorld w;
  std::vector<std::string> given;
  // A prefix of the test's own makes the rewritten store link predictable.
  w.engine().SetUrlPolicy(UrlPolicy("https://store.test/details?id="));
  w.engine().SetUrlOpener(std::make_unique<CapturingOpener>(given));
  // The log may already hold lines from setting up the world, so only the growth is compared.
  const std::size_t linesBefore = w.log().lines().size();

  EXPECT_TRUE(w.engine().OpenURL("https://carkit.example/"));
  EXPECT_FALSE(w.engine().OpenURL("haul://social"));
  EXPECT_TRUE(w.engine().OpenURL("market://details?id=com.haul.kit"));
  EXPECT_FALSE(w.engine().OpenURL("-https://x.test/"));

  // The opener gets the policy's target, not the link as asked: the market link arrives as the
  // store's web page.
  EXPECT_EQ(given, (std::vector<std::string>{"https://carkit.example/",
                                             "https://store.test/details?id=com.haul.kit"}));
  EXPECT_EQ(w.log().lines().size(), linesBefore + 4) << "one line a link";
  EXPECT_EQ(LinesWith(w.log(), "url: refused \"haul://social\": the scheme \"haul:\" is not allowed"), 1u);
  EXPECT_EQ(LinesWith(w.log(),
                      "url: opened \"market://details?id=com.haul.kit\" as "
                      "\"https://store.test/details?id=com.haul.kit\""),
            1u);

  const std::vector<UrlRecord>& urls = w.engine().urls();
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(urls.size(), 4u);
  EXPECT_EQ(urls[1].outcome, UrlOutcome::Refused);
  // A refused link keeps its place in the records but has no target.
  EXPECT_TRUE(urls[1].target.empty());
  EXPECT_EQ(urls[2].target, "https://store.test/details?id=com.haul.kit");
  EXPECT_EQ(urls[3].outcome, UrlOutcome::Refused);
  // Unlike the opener's list, this one keeps the links as the game asked for them, so the market
  // link is not rewritten.
  EXPECT_EQ(w.engine().openedUrls(),
            (std::vector<std::string>{"https://carkit.example/", "market://details?id=com.haul.kit"}));
}

TEST(UrlOpening, AnOpenerThatCannotStartIsAFailureTheCallerCanFallBackFrom) {
  TestWorld w;
  std::vector<std::string> given;
  // The policy is left at its default, which lets an https link through, so the false result comes
  // from the opener.
  w.engine().SetUrlOpener(std::make_unique<CapturingOpener>(given, true));
  EXPECT_FALSE(w.engine().OpenURL("https://x.test/"));
  ASSERT_EQ(w.engine().urls().size(), 1u);
  EXPECT_EQ(w.engine().urls()[0].outcome, UrlOutcome::Failed);
  EXPECT_EQ(w.engine().urls()[0].reason, "no browser here");
  EXPECT_EQ(LinesWith(w.log(), "url: cannot open \"https://x.test/\": no browser here"), 1u);
  // A failed link stays in urls() but is not counted among the opened ones.
  EXPECT_TRUE(w.engine().openedUrls().empty());
}

TEST(UrlOpening, AWorldThatWasGivenNoOpenerStartsNothingAndSaysItWouldOpen) {
  TestWorld w;
  // True although nothing starts: without an opener, a link the policy allows counts as a success
  // for the caller.
  EXPECT_TRUE(w.engine().OpenURL("https://x.test/"));
  ASSERT_EQ(w.engine().urls().size(), 1u);
  EXPECT_EQ(w.engine().urls()[0].outcome, UrlOutcome::WouldOpen);
  EXPECT_EQ(LinesWith(w.log(), "url: would open \"https://x.test/\""), 1u);
}

}  // namespace
}  // namespace haul::testing
