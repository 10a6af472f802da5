#include "haul/scene/FieldTable.h"

namespace haul {

std::string JsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "int";
    case nlohmann::json::value_t::number_float:
      return "float";
    case nlohmann::json::value_t::string:
      return "text";
    case nlohmann::json::value_t::array:
      return "array";
    case nlohmann::json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

std::string LoadFloats(const nlohmann::json& v, float* out, std::size_t count, const char* type) {
  if (!v.is_array() || v.size() != count)
    return std::string("expected ") + type + " of " + std::to_string(count) + " numbers, got " + JsonKind(v);
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return std::string("expected ") + type + " of numbers, found " + JsonKind(v[i]);
    out[i] = v[i].get<float>();
  }
  return {};
}

}  // namespace haul
