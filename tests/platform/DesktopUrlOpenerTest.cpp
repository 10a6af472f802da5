// The desktop opener starts a real program: exactly { program, link }, no shell, never waited
// for, and collected once it exits. The program here is a stand-in that writes down how it
// was started (tests/programs/FakeOpener.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "haul/web/DesktopUrlOpener.h"

namespace haul::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own with the stand-in opener linked in as "opener", so what it writes
// lands beside it and goes with the folder.
class OpenerFolder {
 public:
  OpenerFolder() : dir_(fs::temp_directory_path() / ("haul-opener-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::create_symlink(HAUL_FAKE_OPENER, opener());
  }
  ~OpenerFolder() { fs::remove_all(dir_); }
  std::string opener() const { return (dir_ / "opener").string(); }
  fs::path File(const std::string& name) const { return dir_ / name; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for the stand-in to write `file`; empty if it never does. The wait is a guard
// against a stand-in that never ran, not a measure of speed.
std::string WaitFor(const fs::path& file) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return Read(file);
}

// Polls until every opener started has been collected; false if one never exits.
bool WaitUntilCollected(DesktopUrlOpener& opener) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (opener.running() > 0 && std::chrono::steady_clock::now() < until) {
    opener.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return opener.running() == 0;
}

std::vector<std::string> Arguments(const std::string& written) {
  std::vector<std::string> args;
  for (std::size_t start = 0, end; (end = written.find('\0', start)) != std::string::npos; start = end + 1)
    args.push_back(written.substr(start, end - start));
  return args;
}

TEST(DesktopUrlOpener, StartsTheProgramWithExactlyItselfAndTheLinkAndNoShell) {
  OpenerFolder folder;
  Log log(false);
  DesktopUrlOpener opener(log, folder.opener());
  const std::string touched = folder.File("p").string();
  for (const std::string& link : {
           "https://x.test/a;touch${IFS}" + touched,
           "https://x.test/$(touch${IFS}" + touched + ")`touch${IFS}" + touched + "`",
           "https://x.test/a|touch${IFS}" + touched + "&&touch${IFS}" + touched + "'\"*?<>\\",
       }) {
    SCOPED_TRACE(link);
    fs::remove(folder.File("opener.args"));
    const UrlOpener::Result r = opener.Open(link);
    ASSERT_EQ(r.outcome, UrlOutcome::Opened) << r.detail;
    EXPECT_EQ(Arguments(WaitFor(folder.File("opener.args"))),
              (std::vector<std::string>{folder.opener(), link}));
    ASSERT_TRUE(WaitUntilCollected(opener));
    EXPECT_FALSE(fs::exists(touched)) << "a shell ran the link";
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(DesktopUrlOpener, NeverWaitsForTheOpenerAndLeavesNoZombieOnceItExits) {
  OpenerFolder folder;
  Log log(false);
  DesktopUrlOpener opener(log, folder.opener());
  std::ofstream(folder.File("opener.hold")) << "";
  // The stand-in holds until the hold goes, which only happens once Open has returned: an
  // Open that waited for it would come back to "gave up" 30 s later.
  ASSERT_EQ(opener.Open("https://x.test/").outcome, UrlOutcome::Opened);
  WaitFor(folder.File("opener.holding"));
  ASSERT_TRUE(fs::exists(folder.File("opener.holding")));
  EXPECT_EQ(opener.running(), 1u);
  opener.Poll();
  EXPECT_EQ(opener.running(), 1u) << "still running: nothing to collect yet";
  fs::remove(folder.File("opener.hold"));
  EXPECT_EQ(WaitFor(folder.File("opener.done")), "released");
  ASSERT_TRUE(WaitUntilCollected(opener));
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
  EXPECT_EQ(errno, ECHILD);
}

TEST(DesktopUrlOpener, AnOpenerThatIsMissingOrGivesUpIsReported) {
  OpenerFolder folder;
  Log log(false);
  const fs::path plain = folder.File("not-a-program");
  std::ofstream(plain) << "#!/bin/sh\n";  // not executable: it must not run, not even through sh
  struct Case {
    std::string program;
    const char* says;
  };
  for (const Case& c : {
           Case{"haul-test-no-such-opener", "haul-test-no-such-opener is not on PATH"},
           Case{folder.File("missing").string(), "is missing or cannot be run"},
           Case{plain.string(), "is missing or cannot be run"},
       }) {
    SCOPED_TRACE(c.program);
    DesktopUrlOpener opener(log, c.program);
    const UrlOpener::Result r = opener.Open("https://x.test/");
    EXPECT_EQ(r.outcome, UrlOutcome::Failed);
    EXPECT_NE(r.detail.find(c.says), std::string::npos) << r.detail;
    EXPECT_EQ(opener.running(), 0u);
  }

  // One that starts but exits saying it failed (xdg-open: 4, no program for the link).
  std::ofstream(folder.File("opener.exit")) << 4;
  DesktopUrlOpener opener(log, folder.opener());
  ASSERT_EQ(opener.Open("https://x.test/gone").outcome, UrlOutcome::Opened);
  ASSERT_TRUE(WaitUntilCollected(opener));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(folder.opener() + " gave up on \"https://x.test/gone\" (exit 4)"),
            std::string::npos)
      << log.lines()[0];
}

}  // namespace
}  // namespace haul::testing
