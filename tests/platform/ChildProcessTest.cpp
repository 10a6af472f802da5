// The tests' own way of starting programs: a run whose only failure is the leak checker's
// crash at exit is run once more, while a leak it reports, or any other failure, stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"

namespace haul::testing {
namespace {

namespace fs = std::filesystem;

// A program that fails its first run as a sanitizer build can, with `line` on its errors,
// and passes every later one; it counts its runs in a file beside it.
class FailsOnce {
 public:
  explicit FailsOnce(const std::string& line)
      : dir_(fs::temp_directory_path() / ("haul-fails-once-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "run.sh") << "echo run >> '" << (dir_ / "runs").string() << "'\n"
                                   << "[ $(wc -l < '" << (dir_ / "runs").string() << "') -gt 1 ] && exit 0\n"
                                   << "echo '" << line << "' >&2\nexit 134\n";
  }
  ~FailsOnce() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string script() const { return (dir_ / "run.sh").string(); }
  int runs() const {
    std::ifstream in(dir_ / "runs");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

 private:
  fs::path dir_;
};

TEST(ChildProcess, OnlyTheLeakCheckersOwnCrashIsRunAgain) {
  struct Case {
    const char* what;
    const char* errors;
    bool passes;
  };
  const Case cases[] = {
      {"the checker's tracer crashed", "==1==LeakSanitizer has encountered a fatal error.", true},
      {"a leak was found",
       "==1==ERROR: LeakSanitizer: detected memory leaks ... LeakSanitizer has encountered a fatal error.",
       false},
      {"another failure", "haul: cannot open a window", false},
  };
  for (const Case& c : cases)
    for (const bool keepErrors : {true, false}) {
      const FailsOnce program(c.errors);
      const ChildResult run = RunProgram({"sh", program.script()}, {}, keepErrors);
      EXPECT_EQ(run.Passed(), c.passes) << c.what << ", errors kept: " << keepErrors << "\n" << run.output;
      EXPECT_EQ(program.runs(), c.passes ? 2 : 1) << c.what << ", errors kept: " << keepErrors;
      EXPECT_EQ(run.output.find(c.errors) != std::string::npos, keepErrors && !c.passes) << c.what;
    }
}

}  // namespace
}  // namespace haul::testing
