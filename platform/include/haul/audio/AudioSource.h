#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Resources.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// A sound emitter on a scene object: one main clip that Play starts and Stop ends, and any
// number of one-shots laid over it.
//
// The source keeps its own clock on frame time (real seconds, times the pitch), so
// isPlaying() tells the same story with a sound device, without one, and with no
// AudioSystem at all: game logic that waits for a sound to end behaves alike everywhere.
// Pausing the game (time scale 0) does not pause sounds. The AudioSystem only mirrors this
// state to the speakers once a frame, which is when volume and pitch changes are heard.
//
// Disabling the source, or deactivating or destroying its object, stops all its sounds.
// A copy made by Instantiate starts silent.
class AudioSource : public BehaviourOf<AudioSource> {
 public:
  AudioClip clip;            // the clip Play starts; a change is heard at the next Play
  bool loop = false;         // the main clip starts over at its end
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed: 2 is an octave up and twice as fast
  float spatialBlend = 0;    // 0 heard at the listener, 1 heard from the object's position
  bool playOnAwake = false;  // Play whenever the source becomes active and enabled
  float minDistance = 1;     // metres: full volume this close, fading beyond
  float maxDistance = 500;   // metres: no more fading past this distance

  // How many one-shots a source keeps sounding together; another one ends the oldest.
  static constexpr std::size_t kMaxOneShots = 8;
  // The pitch range the mixer takes; values outside are clamped.
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 10.0f;

  static void Fields(FieldTable<AudioSource>& t);

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  // Starts the main clip from its beginning, cutting what of it was playing.
  void Play();
  // Plays `clip` once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  // Ends the main clip; one-shots play out.
  void Stop();
  // True while the main clip plays.
  bool isPlaying() const { return main_.playing; }
  // The one-shots still sounding.
  std::size_t oneShotsPlaying() const { return oneShots_.size(); }
  // Seconds into the main clip (its time played, at its own speed).
  double time() const { return main_.position; }

  float ClampedPitch() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class AudioSystem;

  struct Voice {
    AudioClip clip;
    float volumeScale = 1;
    double position = 0;  // seconds into the clip
    double length = 0;    // seconds
    std::int64_t startFrame = -1;
    std::uint32_t id = 0;
    bool playing = false;
  };

  void StopAll();
  // Seconds of the clip, or a negative number when it cannot be read (warned once).
  double ClipLength(const AudioClip& c);
  bool CanPlay(const char* what);

  Voice main_;
  std::vector<Voice> oneShots_;
  std::uint32_t mainId_ = 0;      // changes with every Play and Stop
  std::uint32_t oneShotIds_ = 0;  // the id of the last one-shot begun
  std::uint32_t stops_ = 0;       // changes whenever every sound is cut
  std::vector<std::pair<AudioClip, double>> lengths_;
};

}  // namespace haul
