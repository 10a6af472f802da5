/*
 * Plays one keyframe clip at a time onto the object's own local position and rotation. Play picks
 * a clip by name and poses its start at once; LateUpdate then moves the time on and poses again
 * until a clip that does not loop reaches its end. The clip is held as an index into clips, with
 * -1 for none.
 */
#include "haul/animation/Animation.h"

#include <cmath>

#include "haul/core/Engine.h"

namespace haul {

void Animation::Fields(FieldTable<Animation>& t) {
  t.Field("clips", &Animation::clips)
      .Field("playOnStart", &Animation::playOnStart)
      .Field("holdWhenDrawnInSoftware", &Animation::holdWhenDrawnInSoftware);
}

void Animation::Start() {
  if (!playOnStart.empty()) Play(playOnStart);
}

const AnimationClip* Animation::Find(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* Animation::playing() const {
  // Game code may replace the clips at any time; a clip that is gone is no longer playing.
  if (current_ < 0 || current_ >= static_cast<int>(clips.size())) return nullptr;
  return &clips[current_];
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationClip* c = playing();
  return c && c->name == name;
}

bool Animation::Play(std::string_view name) {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != name) continue;
    current_ = static_cast<int>(i);
    time_ = 0;
    Pose(clips[i], 0);
    return true;
  }
  engine().log().Warning("Animation of \"" + object().Path() + "\": no clip named \"" + std::string(name) +
                         "\"");
  return false;
}

void Animation::Stop() {
  current_ = -1;
}

void Animation::LateUpdate() {
  const AnimationClip* clip = playing();
  if (!clip) {
    current_ = -1;
    return;
  }
  const float dt = engine().time().deltaTime;
  if (!(dt > 0)) return;  // paused: the pose stays as it is
  // The time stands still as well, so the clip later goes on from where it was held.
  if (holdWhenDrawnInSoftware && engine().drawsInSoftware()) return;
  time_ += dt;
  const float length = clip->length();
  if (clip->loop && length > 0) {
    // Keeps the overshoot: in a clip of 2 s, a time of 2.25 becomes 0.25.
    time_ = std::fmod(time_, length);
  } else if (time_ >= length) {
    // The last pose falls exactly on the clip's end and stays there, as current_ is cleared but
    // Pose still runs.
    time_ = length;
    current_ = -1;
  }
  Pose(*clip, time_);
}

void Animation::Pose(const AnimationClip& clip, float time) {
  // A track without keys gives no value, and that part of the transform is left alone.
  if (auto p = clip.PositionAt(time)) transform().localPosition = *p;
  if (auto r = clip.RotationAt(time)) transform().localRotation = *r;
}

}  // namespace haul
