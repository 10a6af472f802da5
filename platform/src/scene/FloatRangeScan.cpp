#include "scene/FloatRangeScan.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace haul {

namespace {

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// For a number a double cannot hold: whether it is too large (rather than too small). The
// decimal exponent of its first significant digit decides; beyond a double's range it is far
// from zero either way.
bool Overflows(std::string_view token) {
  std::size_t i = token.starts_with('-') ? 1 : 0;
  long long magnitude = 0;
  bool seenDigit = false;
  bool afterPoint = false;
  long long leadingZerosAfterPoint = 0;
  for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
    const char c = token[i];
    if (c == '.') {
      afterPoint = true;
    } else if (!seenDigit && c == '0') {
      if (afterPoint) ++leadingZerosAfterPoint;
    } else if (!seenDigit) {
      seenDigit = true;
      magnitude = afterPoint ? -(leadingZerosAfterPoint + 1) : 0;
    } else if (!afterPoint) {
      ++magnitude;
    }
  }
  if (!seenDigit) return false;
  long long exponent = 0;
  bool negative = false;
  if (i < token.size()) {
    ++i;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (token[i] - '0');
  }
  return magnitude + (negative ? -exponent : exponent) > 0;
}

bool PastFloat(std::string_view token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error == std::errc::result_out_of_range) return Overflows(token);
  if (error != std::errc()) return false;  // not a number: the parser says so
  return std::abs(value) > std::numeric_limits<float>::max();
}

}  // namespace

std::optional<NumberPastFloat> FindNumberPastFloat(std::string_view text) {
  char previous = '\0';  // the last character outside texts and blanks
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      previous = '"';
    } else if ((c == '-' || (c >= '0' && c <= '9')) &&
               (previous == '\0' || previous == '[' || previous == ',' || previous == ':')) {
      const std::size_t start = i;
      while (i < text.size() && IsNumberChar(text[i])) ++i;
      const std::string_view token = text.substr(start, i - start);
      if (PastFloat(token)) return NumberPastFloat{start, token};
      previous = '0';
    } else {
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') previous = c;
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace haul
