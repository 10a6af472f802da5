#include "haul/scene/Quoted.h"

#include <cstdint>

namespace haul {

namespace {

// Enough to recognise any name or value; a line of megabytes helps no one.
constexpr std::size_t kMaxShown = 300;

void AppendByte(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0. Overlong forms,
// surrogates and code points past U+10FFFF are not well formed.
std::size_t SequenceLength(std::string_view s, std::uint32_t& codePoint) {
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

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() < kMaxShown ? text.size() : kMaxShown);
  std::size_t i = 0;
  while (i < text.size()) {
    if (i >= kMaxShown) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      AppendByte(out, c);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      std::uint32_t codePoint = 0;
      const std::size_t n = SequenceLength(text.substr(i), codePoint);
      if (n == 0) {
        AppendByte(out, c);
        ++i;
      } else if (codePoint < 0xa0) {
        // C1 controls: some terminals act on them as they do on escape sequences.
        for (std::size_t k = 0; k < n; ++k) AppendByte(out, static_cast<unsigned char>(text[i + k]));
        i += n;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  return "\"" + Escaped(text) + "\"";
}

}  // namespace haul
