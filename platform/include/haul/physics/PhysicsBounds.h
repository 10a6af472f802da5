#pragma once

namespace haul::physics_bounds {

// What scene files may give the physics components: far beyond any vehicle or yard, so no
// real scene meets them, and near enough that the simulation's sums stay finite.
inline constexpr double kLength = 1e6;         // metres: sizes, offsets, anchors
inline constexpr double kMinMass = 1e-3;       // kg
inline constexpr double kMaxMass = 1e9;        // kg
inline constexpr double kSpeed = 1e5;          // m/s, or rad/s
inline constexpr double kDrag = 1e6;           // 1/s
inline constexpr double kGrip = 1000;          // a friction coefficient
inline constexpr double kSlip = 1000;          // a ratio of speeds, or the tangent of an angle
inline constexpr double kSpringRate = 1e9;     // N/m
inline constexpr double kSpringDamping = 1e9;  // N·s/m
inline constexpr double kWheelDamping = 1e9;   // N·m·s/rad
inline constexpr double kTorque = 1e9;         // N·m
inline constexpr double kAngle = 360;          // degrees, either way

}  // namespace haul::physics_bounds
