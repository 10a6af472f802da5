#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "haul/scene/FieldTable.h"

namespace haul {

// The grip of a tyre against its slip: rising to the extremum, falling to the asymptote and
// flat beyond. Values are friction coefficients, multiplied by the wheel's load and by
// `stiffness`. Forward slip is a ratio of speeds, sideways slip the tangent of the slip angle.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;

  // The friction coefficient at |slip|, stiffness included.
  float Evaluate(float slip) const;
};

// A suspension spring: force = spring × (compression − targetPosition × travel) + damper ×
// compression speed, never pulling. targetPosition 0 rests fully extended, 1 fully compressed.
struct JointSpring {
  float spring = 35000;  // N/m
  float damper = 4500;   // N·s/m
  float targetPosition = 0.5f;
};

// A limit on a joint axis.
struct SoftJointLimit {
  float limit = 0;  // metres for linear limits, degrees for angular ones
};

// Objects in scene files: {"spring": 35000, "damper": 4500, "targetPosition": 0.5}; keys left
// out keep their value.
std::string LoadJsonMembers(const FieldValue& v, const char* type,
                            std::initializer_list<std::pair<const char*, float*>> members);

template <>
struct FieldTraits<WheelFrictionCurve> {
  static constexpr const char* kType = "frictionCurve";
  static std::string Load(WheelFrictionCurve& m, const FieldValue& v, FieldLoadContext&) {
    return LoadJsonMembers(v, kType,
                           {{"extremumSlip", &m.extremumSlip},
                            {"extremumValue", &m.extremumValue},
                            {"asymptoteSlip", &m.asymptoteSlip},
                            {"asymptoteValue", &m.asymptoteValue},
                            {"stiffness", &m.stiffness}});
  }
};

template <>
struct FieldTraits<JointSpring> {
  static constexpr const char* kType = "spring";
  static std::string Load(JointSpring& m, const FieldValue& v, FieldLoadContext&) {
    return LoadJsonMembers(
        v, kType, {{"spring", &m.spring}, {"damper", &m.damper}, {"targetPosition", &m.targetPosition}});
  }
};

template <>
struct FieldTraits<SoftJointLimit> {
  static constexpr const char* kType = "limit";
  static std::string Load(SoftJointLimit& m, const FieldValue& v, FieldLoadContext&) {
    if (v.IsNumber()) return ReadFloat(v, m.limit);
    return LoadJsonMembers(v, kType, {{"limit", &m.limit}});
  }
};

}  // namespace haul
