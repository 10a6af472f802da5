#pragma once

#include <string>

namespace haul {

// What became of a link the game asked to open.
enum class UrlOutcome {
  Opened,     // the desktop's opener was started with it
  WouldOpen,  // allowed, and this run opens nothing (headless runs, tests)
  Failed,     // allowed, but the opener could not be started
  Refused,    // not a link the game opens
};

const char* UrlOutcomeName(UrlOutcome outcome);

// One link the game asked to open, as the run report lists it.
struct UrlRecord {
  std::string url;     // as the game asked
  std::string target;  // what the opener was given (a market: link's web page); empty when refused
  UrlOutcome outcome = UrlOutcome::Refused;
  std::string reason;  // refused or failed: why
  bool opened() const { return outcome == UrlOutcome::Opened || outcome == UrlOutcome::WouldOpen; }
};

// Where an allowed link goes. The engine checks every link against its UrlPolicy first, so
// an opener only ever sees links that passed.
class UrlOpener {
 public:
  struct Result {
    UrlOutcome outcome = UrlOutcome::Failed;  // Opened, WouldOpen or Failed
    std::string detail;                       // failed: why; otherwise what was done
  };

  virtual ~UrlOpener() = default;
  // Must return at once: the game's frame waits for it.
  virtual Result Open(const std::string& link) = 0;
  // Once a frame: collect what earlier opens left behind.
  virtual void Poll() {}
};

}  // namespace haul
