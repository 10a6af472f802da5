#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "haul/physics/PhysicsBounds.h"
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

// One number of such an object and the values it may take, both ends included.
struct BoundedMember {
  const char* name;
  float* value;
  double min;
  double max;
};

// Objects in scene files: {"spring": 35000, "damper": 4500, "targetPosition": 0.5}; keys left
// out keep their value.
std::string LoadJsonMembers(const FieldValue& v, const char* type,
                            std::initializer_list<BoundedMember> members);

template <>
struct FieldTraits<WheelFrictionCurve> {
  static constexpr const char* kType = "frictionCurve";
  static std::string Load(WheelFrictionCurve& m, const FieldValue& v, FieldLoadContext&) {
    return LoadJsonMembers(v, kType,
                           {{"extremumSlip", &m.extremumSlip, 0, physics_bounds::kSlip},
                            {"extremumValue", &m.extremumValue, 0, physics_bounds::kGrip},
                            {"asymptoteSlip", &m.asymptoteSlip, 0, physics_bounds::kSlip},
                            {"asymptoteValue", &m.asymptoteValue, 0, physics_bounds::kGrip},
                            {"stiffness", &m.stiffness, 0, physics_bounds::kGrip}});
  }
};

template <>
struct FieldTraits<JointSpring> {
  static constexpr const char* kType = "spring";
  static std::string Load(JointSpring& m, const FieldValue& v, FieldLoadContext&) {
    return LoadJsonMembers(v, kType,
                           {{"spring", &m.spring, 0, physics_bounds::kSpringRate},
                            {"damper", &m.damper, 0, physics_bounds::kSpringDamping},
                            {"targetPosition", &m.targetPosition, 0, 1}});
  }
};

template <>
struct FieldTraits<SoftJointLimit> {
  static constexpr const char* kType = "limit";
  static std::string Load(SoftJointLimit& m, const FieldValue& v, FieldLoadContext&) {
    if (v.IsNumber()) return ReadFloat(v, m.limit);
    return LoadJsonMembers(v, kType, {{"limit", &m.limit, -kUnbounded, kUnbounded}});
  }
  static constexpr double kUnbounded = std::numeric_limits<float>::max();
};

template <>
struct RangeTraits<SoftJointLimit> {
  static std::string Check(SoftJointLimit m, double min, double max) {
    return RangeTraits<float>::Check(m.limit, min, max);
  }
};

}  // namespace haul
