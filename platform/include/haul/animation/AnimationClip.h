#pragma once

#include <optional>
#include <string>
#include <vector>

#include "haul/core/Math.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// How a track goes from one key to the next.
enum class Interpolation {
  Linear,  // at an even pace
  Smooth,  // easing out of each key and into the next, so it stands still for an instant at every key
};

template <class V>
struct Keyframe {
  float time = 0;  // seconds from the start of the clip
  V value{};
};

// A named movement of one object: key-framed tracks of its local position and rotation. A
// track with no keys leaves that part of the pose alone. Before its first key a track holds the
// first key's value, after its last key the last one. Rotations between two keys take the
// short way round, so the keys of a spin must be less than half a turn apart.
//
// In scene files a clip is
//   {"name": "BarrierUp", "interpolation": "smooth", "loop": false,
//    "position": [{"time": 0, "value": [x, y, z]}, ...],
//    "rotation": [{"time": 0, "value": [x, y, z]}, ...]}
// with rotations in Euler degrees as object rotations are written. "name" and at least one key
// are needed; "interpolation" is "linear" (the default) or "smooth". Keys go in rising time
// order from 0, and every number must be finite.
struct AnimationClip {
  std::string name;
  Interpolation interpolation = Interpolation::Linear;
  bool loop = false;                     // starts again at its end instead of stopping there
  std::vector<Keyframe<Vec3>> position;  // metres, the object's local position
  std::vector<Keyframe<Quat>> rotation;  // the object's local rotation

  // Seconds: the time of the last key of either track.
  float length() const;
  // The pose at `time` seconds into the clip; nothing for a track without keys.
  std::optional<Vec3> PositionAt(float time) const;
  std::optional<Quat> RotationAt(float time) const;
};

std::string LoadAnimationClip(AnimationClip& clip, const FieldValue& v);
// A list of clips, each named once.
std::string LoadAnimationClips(std::vector<AnimationClip>& clips, const FieldValue& v);

template <>
struct FieldTraits<AnimationClip> {
  static constexpr const char* kType = "animationClip";
  static std::string Load(AnimationClip& m, const FieldValue& v, FieldLoadContext&) {
    return LoadAnimationClip(m, v);
  }
};

template <>
struct FieldTraits<std::vector<AnimationClip>> {
  static constexpr const char* kType = "animationClip[]";
  static std::string Load(std::vector<AnimationClip>& m, const FieldValue& v, FieldLoadContext&) {
    return LoadAnimationClips(m, v);
  }
};

}  // namespace haul
