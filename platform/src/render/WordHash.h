#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace haul {

// FNV-1a taken a 64-bit word at a time: the signatures of frames are hashed every frame of an
// idle screen, a few kilobytes each, and this is quick enough not to show.
class WordHash {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      h_ = (h_ ^ w) * kPrime;
    }
    for (; n > 0; ++p, --n) h_ = (h_ ^ *p) * kPrime;
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  std::uint64_t value() const { return h_; }

 private:
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace haul
