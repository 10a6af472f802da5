#include "haul/physics/WheelFrictionCurve.h"

#include <cmath>

namespace haul {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  float value;
  if (s <= extremumSlip) {
    value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
  } else if (s < asymptoteSlip) {
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    // A smooth step between the two points, flat at both ends.
    value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

std::string LoadJsonMembers(const nlohmann::json& v, const char* type,
                            std::initializer_list<std::pair<const char*, float*>> members) {
  if (!v.is_object()) return std::string("expected ") + type + " object, got " + JsonKind(v);
  for (auto it = v.begin(); it != v.end(); ++it) {
    float* target = nullptr;
    for (const auto& [name, member] : members)
      if (it.key() == name) target = member;
    if (!target) return std::string("no member \"") + it.key() + "\" in " + type;
    if (!it.value().is_number()) return "\"" + it.key() + "\": expected float, got " + JsonKind(it.value());
    *target = it.value().get<float>();
  }
  return {};
}

}  // namespace haul
