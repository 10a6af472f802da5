/*
 * Turns tyre slip into a grip factor along a two-point curve, and reads bounded float members from
 * a JSON object, reporting the first problem as text.
 */
#include "haul/physics/WheelFrictionCurve.h"

#include <cmath>

namespace haul {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  float value;
  // With extremum 0.4 at 1, asymptote 0.8 at 0.5 and stiffness 1, slip 0.2 gives 0.5 and slip 0.6
  // gives 0.75. A zero extremumSlip skips the division.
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

std::string LoadJsonMembers(const FieldValue& v, const char* type,
                            std::initializer_list<BoundedMember> members) {
  if (!v.IsObject()) return std::string("expected ") + type + " object, got " + v.KindName();
  // Members are written as they pass, so an error keeps earlier ones; absent members keep their
  // values.
  for (const auto& [key, value] : v.Members()) {
    const BoundedMember* target = nullptr;
    for (const BoundedMember& member : members)
      if (key == member.name) target = &member;
    if (!target) return "no member " + Quoted(key) + " in " + type;
    if (!value.IsNumber()) return Quoted(key) + ": expected float, got " + value.KindName();
    float f = 0;
    if (auto e = ReadFloat(value, f); !e.empty()) return Quoted(key) + ": " + e;
    if (f < target->min || f > target->max)
      return Quoted(key) + ": " + OutOfRange(f, target->min, target->max);
    *target->value = f;
  }
  return {};
}

}  // namespace haul
