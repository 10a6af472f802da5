/*
 * Reads animation clips from field data and samples them at a given time. Loading enforces what
 * sampling relies on: finite values, key times that start at 0 or later and strictly rise, and a
 * key in at least one track. The loaders return an empty string on success and a message
 * otherwise. LoadAnimationClip and LoadAnimationClips fill a local result and move it out only at
 * the end, so a failed load leaves the caller's clips unchanged.
 */
#include "haul/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace haul {

namespace {

// Smooth starts and ends with no speed: u = 0.25 gives 0.0625 * 2.5 = 0.156, and u = 0.5 stays
// 0.5.
float Ease(float u, Interpolation interpolation) {
  return interpolation == Interpolation::Smooth ? u * u * (3 - 2 * u) : u;
}

// The two keys around `time` and how far it is from the first to the second (0..1, eased).
template <class V, class Blend>
std::optional<V> Sample(const std::vector<Keyframe<V>>& keys, float time, Interpolation interpolation,
                        Blend blend) {
  if (keys.empty()) return std::nullopt;
  // Written as a negation so that a NaN time also ends here, on the first key, and never reaches
  // the search.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above leave a time strictly inside the track, so next is neither the first key
  // nor the end, and both neighbours exist. With keys at 0, 1 and 3, time 1 finds the key at 3 as
  // next, and u is 0 from the key at 1.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe<V>& k) { return t < k.time; });
  const Keyframe<V>& a = *(next - 1);
  const Keyframe<V>& b = *next;
  // Never divides by zero for loaded keys, because LoadKeys refuses two keys at the same time.
  const float u = (time - a.time) / (b.time - a.time);
  return blend(a.value, b.value, Ease(u, interpolation));
}

std::string Number(float f) {
  std::string s = std::to_string(f);
  // Trims the six decimals of to_string: 2.500000 becomes 2.5, and 3.000000 becomes 3 once its
  // bare point is dropped too.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Reads a track's keys, each {"time": t, "value": [x, y, z]}, in rising time order from 0.
std::string LoadKeys(const FieldValue& v, const char* track, std::vector<Keyframe<Vec3>>& out) {
  if (!v.IsArray()) return std::string(track) + ": expected an array of keys, got " + v.KindName();
  out.clear();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string where = std::string(track) + " key " + std::to_string(i) + ": ";
    const FieldValue key = v[i];
    if (!key.IsObject())
      return where + "expected {\"time\": seconds, \"value\": [x, y, z]}, got " + key.KindName();
    Keyframe<Vec3> k;
    bool hasTime = false, hasValue = false;
    for (const auto& [name, value] : key.Members()) {
      if (name == "time") {
        if (!value.IsNumber()) return where + "time: expected a number, got " + value.KindName();
        k.time = value.AsFloat();
        hasTime = true;
      } else if (name == "value") {
        // Writes three floats starting at x, which relies on x, y and z lying side by side in
        // Vec3.
        if (auto e = LoadFloats(value, &k.value.x, 3, "vec3"); !e.empty()) return where + "value: " + e;
        hasValue = true;
      } else {
        return where + "unknown member \"" + name + "\" (time, value)";
      }
    }
    if (!hasTime || !hasValue) return where + "a key needs a time and a value";
    if (!std::isfinite(k.time)) return where + "the time is not a finite number";
    if (!std::isfinite(k.value.x) || !std::isfinite(k.value.y) || !std::isfinite(k.value.z))
      return where + "the value is not three finite numbers";
    if (k.time < 0) return where + "time " + Number(k.time) + " is before the start of the clip";
    // Equal times are refused too, since Sample divides by the gap between neighbouring keys.
    if (!out.empty() && !(k.time > out.back().time))
      return where + "time " + Number(k.time) + " does not come after the key before it (" +
             Number(out.back().time) + "): keys go in rising time order";
    out.push_back(k);
  }
  return {};
}

}  // namespace

// The last key of each track is its latest, as times rise. The shorter track holds its last value
// until the longer one ends, and a clip with keys only at 0 has length 0.
float AnimationClip::length() const {
  float last = 0;
  if (!position.empty()) last = std::max(last, position.back().time);
  if (!rotation.empty()) last = std::max(last, rotation.back().time);
  return last;
}

std::optional<Vec3> AnimationClip::PositionAt(float time) const {
  return Sample(position, time, interpolation, [](Vec3 a, Vec3 b, float u) { return glm::mix(a, b, u); });
}

std::optional<Quat> AnimationClip::RotationAt(float time) const {
  // Slerp turns at an even rate between the keys; normalizing keeps rounding from leaving a
  // quaternion that is not of unit length.
  return Sample(rotation, time, interpolation,
                [](Quat a, Quat b, float u) { return glm::normalize(glm::slerp(a, b, u)); });
}

std::string LoadAnimationClip(AnimationClip& clip, const FieldValue& v) {
  if (!v.IsObject()) return "expected an animation clip object, got " + v.KindName();
  AnimationClip out;
  // The name first, so every later complaint can say which clip it is about.
  const std::optional<FieldValue> name = v.Find("name");
  if (!name) return "an animation clip needs a name";
  if (!name->IsString()) return "name: expected text, got " + name->KindName();
  out.name = name->AsString();
  if (out.name.empty()) return "an animation clip needs a name";
  const std::string which = "clip \"" + out.name + "\": ";

  // Rotations are written as Euler angles in degrees, so they are read as plain vectors first and
  // turned into quaternions once all members are good.
  std::vector<Keyframe<Vec3>> eulerKeys;
  for (const auto& [key, value] : v.Members()) {
    std::string e;
    if (key == "name") {
      continue;
    } else if (key == "interpolation") {
      if (!value.IsString()) return which + "interpolation: expected text, got " + value.KindName();
      if (value.AsString() == "linear") {
        out.interpolation = Interpolation::Linear;
      } else if (value.AsString() == "smooth") {
        out.interpolation = Interpolation::Smooth;
      } else {
        return which + "interpolation \"" + value.AsString() + "\": expected \"linear\" or \"smooth\"";
      }
    } else if (key == "loop") {
      if (!value.IsBool()) return which + "loop: expected bool, got " + value.KindName();
      out.loop = value.AsBool();
    } else if (key == "position") {
      e = LoadKeys(value, "position", out.position);
    } else if (key == "rotation") {
      e = LoadKeys(value, "rotation", eulerKeys);
    } else {
      e = "unknown member \"" + key + "\" (name, interpolation, loop, position, rotation)";
    }
    if (!e.empty()) return which + e;
  }
  if (out.position.empty() && eulerKeys.empty()) return which + "no keys in either track";
  for (const Keyframe<Vec3>& k : eulerKeys) out.rotation.push_back({k.time, EulerDegrees(k.value)});
  clip = std::move(out);
  return {};
}

std::string LoadAnimationClips(std::vector<AnimationClip>& clips, const FieldValue& v) {
  if (!v.IsArray()) return "expected an array of animation clips, got " + v.KindName();
  std::vector<AnimationClip> out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (auto e = LoadAnimationClip(out[i], v[i]); !e.empty()) return "clip " + std::to_string(i) + ": " + e;
    // Clips are looked up by name and the first match wins, so a second clip of the same name
    // could never be played.
    for (std::size_t j = 0; j < i; ++j)
      if (out[j].name == out[i].name)
        return "clip " + std::to_string(i) + ": a second clip named \"" + out[i].name + "\"";
  }
  clips = std::move(out);
  return {};
}

}  // namespace haul
