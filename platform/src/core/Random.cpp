#include "haul/core/Random.h"

namespace haul {

std::uint32_t Random::Next() {
  // xorshift32: plenty for game chance, and the same everywhere.
  std::uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  return x;
}

float Random::Value() {
  // 24 bits fill a float's fraction exactly, so both ends can come up.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(maxExclusive - min);
  return min + static_cast<int>(Next() % span);
}

}  // namespace haul
