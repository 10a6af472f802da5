#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "haul/scene/FieldValue.h"

namespace haul {

// Where FieldValue meets the JSON library: views of parsed scene files, for the scene loader.
class JsonFieldValues {
 public:
  static FieldValue View(const nlohmann::json& value) { return FieldValue(&value); }
  static const nlohmann::json& Json(const FieldValue& value) {
    return *static_cast<const nlohmann::json*>(value.value_);
  }
};

inline FieldValue ViewOf(const nlohmann::json& value) {
  return JsonFieldValues::View(value);
}

// What the value is, for messages (FieldValue::KindName).
inline std::string JsonKind(const nlohmann::json& value) {
  return ViewOf(value).KindName();
}

}  // namespace haul
