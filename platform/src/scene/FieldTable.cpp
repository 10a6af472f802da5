#include "haul/scene/FieldTable.h"

namespace haul {

std::string LoadFloats(const FieldValue& v, float* out, std::size_t count, const char* type) {
  if (!v.IsArray() || v.size() != count)
    return std::string("expected ") + type + " of " + std::to_string(count) + " numbers, got " + v.KindName();
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].IsNumber()) return std::string("expected ") + type + " of numbers, found " + v[i].KindName();
    out[i] = v[i].AsFloat();
  }
  return {};
}

}  // namespace haul
