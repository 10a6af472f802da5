#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haul {

struct FieldMember;

// A read-only view of one value of a scene file, as a field loader sees it: null, a bool, a
// whole number (signed, or written without a minus sign: unsigned), a number with a fraction,
// a text, an array or an object. The scene loader makes the views; each refers into the file
// it is reading and lives no longer than the call it is handed to. The file format stays
// behind the view: no JSON library reaches the code that reads fields.
class FieldValue {
 public:
  bool IsNull() const;
  bool IsBool() const;
  bool IsInteger() const;   // any whole number, unsigned ones included
  bool IsUnsigned() const;  // a whole number written without a minus sign
  bool IsNumber() const;    // any number, whole or not
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  // What the value is, for messages: "null", "bool", "int", "float", "text", "array", "object".
  std::string KindName() const;

  // The value as the type asked for; only for a value of that kind (AsFloat: any number, and
  // one past the float range reads as infinity; AsInt64 and AsUint64: any whole number).
  bool AsBool() const;
  std::int64_t AsInt64() const;
  std::uint64_t AsUint64() const;
  float AsFloat() const;
  const std::string& AsString() const;

  // Arrays: the number of elements and element `i` (below size()). Objects: size() is the
  // number of members. Anything else has size 0.
  std::size_t size() const;
  FieldValue operator[](std::size_t i) const;

  // Objects: the member named `key`, if there is one, and every member in key order.
  std::optional<FieldValue> Find(std::string_view key) const;
  std::vector<FieldMember> Members() const;

 private:
  friend class JsonFieldValues;  // the scene loader's side (platform/src/scene/JsonFieldValue.h)
  explicit FieldValue(const void* value) : value_(value) {}
  const void* value_;  // a value of the parsed document, never null
};

struct FieldMember {
  std::string key;
  FieldValue value;
};

}  // namespace haul
