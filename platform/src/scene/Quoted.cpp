#include "haul/scene/Quoted.h"

#include <cstdint>

#include "text/Utf8.h"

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
      const std::size_t n = Utf8SequenceLength(text.substr(i), codePoint);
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
