#pragma once

#include <memory>

#include "haul/core/Engine.h"
#include "haul/core/Math.h"

namespace haul {

class AudioListener;
class AudioSource;
class Transform;

// The game's sound output, an engine system the app adds to the engine (and removes, or
// keeps alive, until the engine is gone). It owns the sound device; once a frame, in Draw,
// it mirrors every AudioSource to it: what plays, volume, pitch, loop, and where it is heard
// from as seen by the listener.
//
// Where a source is heard from: its position in listener space scaled by its spatial blend.
// At 0 it sits on the listener (a plain sound, full volume, centred); at 1 it is heard from
// where the object is, fading with distance as minDistance / distance beyond minDistance,
// and no further past maxDistance; in between it is pulled towards the listener, so both
// its direction and its fading are part way.
//
// Without a device (none there, OpenAL's null output, or a headless run that asks for
// silence) it logs one line and does nothing more: the sources keep their own clocks, so
// the game plays the same, unheard.
class AudioSystem : public EngineSystem {
 public:
  enum class Output {
    Device,  // the default sound device, if there is one
    Silent,  // never opens a device (headless runs)
  };

  AudioSystem(Engine& engine, Output output);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem() override;

  // True when nothing is heard: no device, or silence was asked for.
  bool silent() const;

  void Draw() override;
  void ObjectRemoved(SceneObject& object) override;
  void SceneUnloaded() override;

  // The listener heard through: the active, enabled one nearest the scene root; null for none.
  static AudioListener* FindListener(const Engine& engine);
  // Where a source at `sourcePosition` (world, metres) is heard from, in the listener's
  // space (x right, y up, z forward; metres). A null listener stands at the origin.
  static Vec3 HeardPosition(const Transform* listener, Vec3 sourcePosition, float spatialBlend);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
