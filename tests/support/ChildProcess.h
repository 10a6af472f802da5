#pragma once

#include <string>
#include <utility>
#include <vector>

namespace haul::testing {

// What running this test program again in a fresh process gave.
struct ChildResult {
  bool started = false;  // false: it could not be started at all (output says why)
  int exitCode = -1;     // the exit code, or -1 when it did not exit normally
  std::string output;    // stdout and stderr together
  bool Passed() const { return started && exitCode == 0; }
};

// Runs a program (found on PATH unless the name has a slash) with these arguments and the
// environment this process has plus `environment`; nothing goes through a shell. Its stdout
// is captured, and its stderr too unless `keepErrors` is false (then it is thrown away). A run
// whose only failure is the leak checker's own crash at exit is run once more.
ChildResult RunProgram(const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       bool keepErrors = true);

// Runs this test program again with only the tests matching `filter` (a --gtest_filter
// pattern), with the environment it has plus `environment`, and, when `wrapper` is not
// empty, under that program (e.g. {"xvfb-run", "-a"}). A fresh process is what shows state
// leaking from one run into the next, and what a test needs that must own the display.
ChildResult RunTestsAgain(const std::string& filter,
                          const std::vector<std::pair<std::string, std::string>>& environment,
                          const std::vector<std::string>& wrapper = {});

// True when xvfb-run, which gives a test a display of its own, is installed.
bool HaveXvfb();

// The running test's name as --gtest_filter takes it ("Suite.Name").
std::string CurrentTestName();

// Where a test that needs a window should run.
enum class DisplayRun {
  Here,        // there is a display: go on
  RanInChild,  // there was none; the test ran under Xvfb and its result is already reported
  Unavailable  // there was none and Xvfb is not installed
};

// With no display, runs the current test again under xvfb-run on a screen of the given size,
// with the software renderer on two threads, and reports a failure of the child as this
// test's own (with the child's output).
DisplayRun RunWithDisplay(int screenWidth = 1280, int screenHeight = 720);

}  // namespace haul::testing

// The first line of a test that draws in a real window.
#define HAUL_TEST_NEEDS_DISPLAY(width, height)                                                \
  switch (::haul::testing::RunWithDisplay(width, height)) {                                   \
    case ::haul::testing::DisplayRun::Here:                                                   \
      break;                                                                                  \
    case ::haul::testing::DisplayRun::RanInChild:                                             \
      return;                                                                                 \
    case ::haul::testing::DisplayRun::Unavailable:                                            \
      GTEST_SKIP() << "no display and no xvfb-run (Debian package xvfb): nothing to draw in"; \
  }
