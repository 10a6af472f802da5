#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "haul/animation/AnimationClip.h"
#include "haul/core/Behaviour.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// Plays the named clips of its object, one at a time, on game time: while the game is paused
// (time scale 0) a clip stands still. A clip that does not loop stops at its end and leaves
// the object in its last pose; Stop leaves it wherever it is. The pose is set after every
// Update of the frame, so a clip started in any Update moves the object in that same frame.
// One that only moves for show may hold its pose while a software rasteriser draws the frames
// (holdWhenDrawnInSoftware), where every moving pixel costs the CPU.
class Animation : public BehaviourOf<Animation> {
 public:
  std::vector<AnimationClip> clips;
  std::string playOnStart;  // a clip played when the object starts; "" for none
  bool holdWhenDrawnInSoftware = false;

  static void Fields(FieldTable<Animation>& t);

  void Start() override;
  void LateUpdate() override;

  // Starts the clip from its beginning and puts the object in its first pose. With no clip of
  // that name it says so in the log, returns false and changes nothing.
  bool Play(std::string_view name);
  void Stop();

  bool isPlaying() const { return playing() != nullptr; }
  bool IsPlaying(std::string_view name) const;
  // The clip being played; null when stopped.
  const AnimationClip* playing() const;
  // Seconds into the clip being played, or where the last one stopped.
  float time() const { return time_; }
  const AnimationClip* Find(std::string_view name) const;

 private:
  void Pose(const AnimationClip& clip, float time);

  int current_ = -1;  // index into clips; -1 when stopped
  float time_ = 0;
};

}  // namespace haul
