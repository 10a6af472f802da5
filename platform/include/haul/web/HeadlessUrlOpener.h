#pragma once

#include "haul/web/UrlOpener.h"

namespace haul {

// The opener of runs that must never start a program (headless runs, tests, replays): every
// allowed link is taken as one that would open, so the run goes on as if the player had seen
// the page, and the run report lists it.
class HeadlessUrlOpener : public UrlOpener {
 public:
  Result Open(const std::string& link) override;
};

}  // namespace haul
