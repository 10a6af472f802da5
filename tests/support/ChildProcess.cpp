#include "support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace haul::testing {

namespace {

// Set in a child started by RunWithDisplay, so a child without a display fails instead of
// starting another child.
constexpr const char* kDisplayChildMark = "HAUL_TEST_DISPLAY_CHILD";

bool HaveProgram(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    if (::access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// One run of a program. Thrown-away errors go to a file first, so RunProgram can still read
// them for the leak checker's own failure.
ChildResult RunOnce(const std::vector<std::string>& arguments,
                    const std::vector<std::pair<std::string, std::string>>& environment, bool keepErrors,
                    std::string& errors) {
  ChildResult result;
  if (arguments.empty()) {
    result.output = "no program to run";
    return result;
  }
  // An argument vector and an environment of our own: nothing goes through a shell, and the
  // child is started without touching this process's environment.
  std::vector<std::string> args = arguments;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : environment)
      if (entry.substr(0, entry.find('=')) == name) replaced = true;
    if (!replaced) env.emplace_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    result.output = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (keepErrors) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  std::string errorsPath = (std::filesystem::temp_directory_path() / "haul-child-errors-XXXXXX").string();
  const int errorsFd = keepErrors ? -1 : ::mkstemp(errorsPath.data());
  if (!keepErrors && errorsFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errorsFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errorsFd);
  } else if (!keepErrors)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // Read back once the child is done with it, then removed.
  const auto takeErrors = [&] {
    if (errorsFd < 0) return;
    char chunk[4096];
    ::lseek(errorsFd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(errorsFd, chunk, sizeof chunk)) > 0;)
      errors.append(chunk, static_cast<std::size_t>(n));
    ::close(errorsFd);
    ::unlink(errorsPath.c_str());
  };
  if (spawned != 0) {
    ::close(pipeFds[0]);
    result.output = "cannot start " + args.front() + ": " + std::strerror(spawned);
    takeErrors();
    return result;
  }
  result.started = true;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  takeErrors();
  return result;
}

// A sanitizer build checks for leaks as the program exits. Now and then, on a loaded machine,
// the checker's own thread tracer crashes there while the software GL's threads wind down,
// after the program has done all it had to. That failure is the checker's, not the program's.
bool LeakCheckerFailed(const std::string& text) {
  return text.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
         text.find("LeakSanitizer: detected memory leaks") == std::string::npos;
}

}  // namespace

std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

ChildResult RunProgram(const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment, bool keepErrors) {
  std::string errors;
  ChildResult result = RunOnce(arguments, environment, keepErrors, errors);
  // Run once more, and its leaks are checked then.
  if (result.started && !result.Passed() && LeakCheckerFailed(keepErrors ? result.output : errors)) {
    errors.clear();
    result = RunOnce(arguments, environment, keepErrors, errors);
  }
  return result;
}

ChildResult RunTestsAgain(const std::string& filter,
                          const std::vector<std::pair<std::string, std::string>>& environment,
                          const std::vector<std::string>& wrapper) {
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) {
    ChildResult result;
    result.output = "cannot find this test program: " + ec.message();
    return result;
  }
  std::vector<std::string> args = wrapper;
  args.push_back(self);
  args.push_back("--gtest_filter=" + filter);
  return RunProgram(args, environment);
}

bool HaveXvfb() {
  return HaveProgram("xvfb-run");
}

DisplayRun RunWithDisplay(int screenWidth, int screenHeight) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return DisplayRun::Here;
  if (std::getenv(kDisplayChildMark)) {
    ADD_FAILURE() << "xvfb-run started the test without a display";
    return DisplayRun::RanInChild;
  }
  if (!HaveXvfb()) return DisplayRun::Unavailable;
  const std::string screen =
      "-screen 0 " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
  const ChildResult child =
      RunTestsAgain(CurrentTestName(), {{kDisplayChildMark, "1"}, {"LP_NUM_THREADS", "2"}},
                    {"xvfb-run", "-a", "-s", screen});
  EXPECT_TRUE(child.Passed()) << "under xvfb-run (exit " << child.exitCode << "):\n" << child.output;
  return DisplayRun::RanInChild;
}

}  // namespace haul::testing
