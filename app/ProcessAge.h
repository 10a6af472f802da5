#pragma once

#include <string>

namespace haul {

// How long this process has run, from the kernel's own record of its start, so a figure
// taken from it covers loading the program and its libraries, not only the game's code.
class ProcessAge {
 public:
  // Seconds since the process started (to the kernel's clock tick, which makes it at most a
  // tick long); negative when the system does not say.
  static double Seconds();
  // The wall clock now, seconds since 1970 to the microsecond, as text: a script that started
  // the program compares it with its own clock's reading from just before the start.
  static std::string WallClock();
};

}  // namespace haul
