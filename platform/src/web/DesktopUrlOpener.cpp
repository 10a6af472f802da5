#include "haul/web/DesktopUrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "haul/scene/Quoted.h"

extern char** environ;

namespace haul {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file to start for `program`: the program itself when it names a path, else the first
// executable of that name in PATH. Relative folders in PATH are passed over: a link must
// never run whatever happens to lie in the folder the game was started from.
std::string Locate(const std::string& program) {
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string();
  const char* path = std::getenv("PATH");
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = std::string(dir) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string ExitText(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Starts `file` with { program, link }, as described in the header. 0 or an errno value.
int Spawn(const std::string& file, const std::string& program, const std::string& link, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The game's own files (the preference store, the display's socket) are none of its business.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Signals the game ignores would stay ignored in the opener and the browser it starts.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::string arg0 = program, arg1 = link;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  const int result = ::posix_spawn(&pid, file.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  Poll();
}

UrlOpener::Result DesktopUrlOpener::Open(const std::string& link) {
  Poll();
  const std::string file = Locate(program_);
  if (file.empty())
    return {.outcome = UrlOutcome::Failed,
            .detail = program_.find('/') != std::string::npos
                          ? program_ + " is missing or cannot be run"
                          : program_ + " is not on PATH (Debian's xdg-utils has it)"};
  pid_t pid = 0;
  if (const int error = Spawn(file, program_, link, pid); error != 0)
    return {.outcome = UrlOutcome::Failed, .detail = "cannot start " + file + ": " + std::strerror(error)};
  children_.push_back(Child{.pid = pid, .link = link});
  return {.outcome = UrlOutcome::Opened,
          .detail = "started " + file + " (process " + std::to_string(pid) + ")"};
}

void DesktopUrlOpener::Poll() {
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) {
      ++it;
      continue;
    }
    if (done == it->pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      log_.Warning("url: " + program_ + " gave up on " + Quoted(it->link) + " (" + ExitText(status) + ")");
    it = children_.erase(it);
  }
}

}  // namespace haul
