#pragma once

#include <cstdint>

namespace haul {

// A small deterministic random source for game code: the same seed gives the same numbers on
// every machine and in every run, so a recorded drive replays exactly. Each behaviour that
// needs chance keeps its own, seeded as it likes.
class Random {
 public:
  explicit Random(std::uint32_t seed = 0x2545F491u) : state_(seed ? seed : 0x2545F491u) {}

  // A float from `min` to `max`, both ends included.
  float Range(float min, float max);
  // A whole number from `min` to `maxExclusive` - 1; `min` when the range is empty.
  int Range(int min, int maxExclusive);
  // A float from 0 to 1, both included.
  float Value();

 private:
  std::uint32_t Next();
  std::uint32_t state_;
};

}  // namespace haul
