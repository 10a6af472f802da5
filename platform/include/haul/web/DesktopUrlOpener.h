#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "haul/core/Log.h"
#include "haul/web/UrlOpener.h"

namespace haul {

// Opens links with the desktop's opener program (xdg-open), started straight from an argument
// vector, { program, link }: no shell ever reads the link. The game never waits for the
// opener, which may take its time or hang; its exit is collected later (Poll, the next Open,
// the destructor), so no zombie stays behind, and an exit that says it failed is logged.
// The opener starts in a process group of its own with only the standard streams (input from
// /dev/null), so a Ctrl-C in the game's terminal leaves the browser it started alone.
class DesktopUrlOpener : public UrlOpener {
 public:
  // `program` is looked up in PATH's absolute folders at every open (so installing it while
  // the game runs helps), unless it holds a "/", when it is that file.
  explicit DesktopUrlOpener(Log& log, std::string program = "xdg-open");
  // Openers still running then are left to finish on their own.
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  Result Open(const std::string& link) override;
  void Poll() override;

  const std::string& program() const { return program_; }
  // Openers started and not yet seen to exit.
  std::size_t running() const { return children_.size(); }

 private:
  struct Child {
    int pid = 0;
    std::string link;
  };

  Log& log_;
  std::string program_;
  std::vector<Child> children_;
};

}  // namespace haul
