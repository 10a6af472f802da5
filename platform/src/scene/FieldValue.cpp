/*
 * Gives field loaders a read-only view of one parsed JSON value without showing them the JSON
 * library. A view holds only a pointer into the document, so it must not outlive that document or
 * be used after the value it points at has moved. Callers test the kind first and then read: the
 * As methods throw the library's type error on a wrong kind, while Find, Members and size answer
 * with nothing or 0.
 */
#include "haul/scene/FieldValue.h"

#include <cmath>
#include <limits>

#include "scene/JsonFieldValue.h"

namespace haul {

namespace {

const nlohmann::json& J(const FieldValue& v) {
  return JsonFieldValues::Json(v);
}

}  // namespace

bool FieldValue::IsNull() const {
  return J(*this).is_null();
}
bool FieldValue::IsBool() const {
  return J(*this).is_boolean();
}
// True for signed and unsigned storage alike. The parser stores non-negative integers as unsigned,
// so 5 passes both this and IsUnsigned, while -5 passes only this one.
bool FieldValue::IsInteger() const {
  return J(*this).is_number_integer();
}
bool FieldValue::IsUnsigned() const {
  return J(*this).is_number_unsigned();
}
bool FieldValue::IsNumber() const {
  return J(*this).is_number();
}
bool FieldValue::IsString() const {
  return J(*this).is_string();
}
bool FieldValue::IsArray() const {
  return J(*this).is_array();
}
bool FieldValue::IsObject() const {
  return J(*this).is_object();
}

std::string FieldValue::KindName() const {
  switch (J(*this).type()) {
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

bool FieldValue::AsBool() const {
  return J(*this).get<bool>();
}
// The conversion checks no range: 9223372036854775808, stored as unsigned, comes out negative, and
// 2.7 is cut to 2. Test the kind and size beforehand.
std::int64_t FieldValue::AsInt64() const {
  return J(*this).get<std::int64_t>();
}
std::uint64_t FieldValue::AsUint64() const {
  return J(*this).get<std::uint64_t>();
}
float FieldValue::AsFloat() const {
  // A double past the float range has no float value: the cast would be undefined.
  const double d = J(*this).get<double>();
  // 1e39 exceeds about 3.4e38 and becomes infinity, -1e39 minus infinity; a NaN fails d < 0 and so
  // also becomes plus infinity.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}
const std::string& FieldValue::AsString() const {
  return J(*this).get_ref<const std::string&>();
}

// The library counts a text or number as one element; here they give 0.
std::size_t FieldValue::size() const {
  const nlohmann::json& j = J(*this);
  return j.is_array() || j.is_object() ? j.size() : 0;
}

// Works on arrays only, although size() also counts object members; a bad index throws.
FieldValue FieldValue::operator[](std::size_t i) const {
  return ViewOf(J(*this).at(i));
}

// A key written with null is found and yields a view whose IsNull is true; only an absent key
// gives nullopt.
std::optional<FieldValue> FieldValue::Find(std::string_view key) const {
  const nlohmann::json& j = J(*this);
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  return ViewOf(*it);
}

// Members come sorted by key, not in file order, because the library's default object is an
// ordered map.
std::vector<FieldMember> FieldValue::Members() const {
  std::vector<FieldMember> out;
  const nlohmann::json& j = J(*this);
  if (!j.is_object()) return out;
  out.reserve(j.size());
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(FieldMember{it.key(), ViewOf(it.value())});
  return out;
}

}  // namespace haul
