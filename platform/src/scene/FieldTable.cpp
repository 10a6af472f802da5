/*
 * Reads field values into floats and words the errors; an empty result means success.
 */
#include "haul/scene/FieldTable.h"

#include <cmath>
#include <cstdio>

namespace haul {

namespace {

// Whole numbers below 1e15 print in full, so a million reads 1000000 and not 1e+06; the rest get
// six significant digits.
std::string NumberText(double x) {
  char text[32];
  if (std::nearbyint(x) == x && std::abs(x) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", x);
  else
    std::snprintf(text, sizeof text, "%g", x);
  return text;
}

}  // namespace

std::string OutOfRange(double value, double min, double max) {
  return NumberText(value) + " is out of range [" + NumberText(min) + ", " + NumberText(max) + "]";
}

// On failure `out` keeps its old value.
std::string ReadFloat(const FieldValue& v, float& out) {
  const float f = v.AsFloat();
  // The loader refuses such numbers in the file already; a view from elsewhere may hold one.
  if (!std::isfinite(f)) return "the number is too large for a float";
  out = f;
  return {};
}

// A failure part way leaves the earlier numbers written: if the third of three is bad, out[0] and
// out[1] have already changed.
std::string LoadFloats(const FieldValue& v, float* out, std::size_t count, const char* type) {
  if (!v.IsArray() || v.size() != count)
    return std::string("expected ") + type + " of " + std::to_string(count) + " numbers, got " + v.KindName();
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].IsNumber()) return std::string("expected ") + type + " of numbers, found " + v[i].KindName();
    if (auto e = ReadFloat(v[i], out[i]); !e.empty()) return e;
  }
  return {};
}

}  // namespace haul
