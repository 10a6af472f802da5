#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace haul {

// The length of the well-formed UTF-8 sequence of two to four bytes at the start of `s`, with
// its code point, or 0. Overlong forms, surrogates and code points past U+10FFFF are not well
// formed; neither is a plain ASCII byte, which callers handle before they get here.
inline std::size_t Utf8SequenceLength(std::string_view s, std::uint32_t& codePoint) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n;
  std::uint32_t min;
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    n = 2, min = 0x80, codePoint = b0 & 0x1fu;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    n = 3, min = 0x800, codePoint = b0 & 0x0fu;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    n = 4, min = 0x10000, codePoint = b0 & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (b & 0x3fu);
  }
  if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
  return n;
}

}  // namespace haul
