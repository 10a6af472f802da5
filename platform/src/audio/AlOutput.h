#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "haul/core/Log.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"

namespace haul {

// The sound device as the audio system drives it: the OpenAL device and context, the clips
// uploaded as buffers, and a pool of voices (OpenAL sources) to play them on.
class AlOutput {
 public:
  using Voice = ALuint;  // 0 is no voice

  // What a voice sounds like this frame. Every voice is placed relative to the listener, in
  // OpenAL's axes (x right, y up, z towards the back).
  struct Params {
    float gain = 1;
    float pitch = 1;
    Vec3 position{0, 0, 0};       // metres from the listener
    float referenceDistance = 1;  // metres
    float maxDistance = 500;      // metres
    bool loop = false;
  };

  explicit AlOutput(Log& log) : log_(log) {}
  AlOutput(const AlOutput&) = delete;
  AlOutput& operator=(const AlOutput&) = delete;
  ~AlOutput();

  // Opens the default device; false, with the reason in `why`, when there is none to hear.
  bool Open(std::string& why);

  // The clip as a buffer, uploaded on first use; 0 when it cannot be read (warned once).
  ALuint Buffer(const AudioClip& clip);
  // A free voice, or 0 when the device has no more (warned once).
  Voice Acquire();
  // Stops the voice and gives it back to the pool.
  void Release(Voice voice);

  // Plays `buffer` on the voice from `offset` seconds in.
  void Start(Voice voice, ALuint buffer, double offset, const Params& params);
  void Stop(Voice voice);
  void Set(Voice voice, const Params& params);
  bool Sounding(Voice voice) const;

 private:
  Log& log_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<const AudioClipAsset*, std::pair<AudioClip, ALuint>> buffers_;
  std::vector<Voice> voices_;  // every voice made
  std::vector<Voice> free_;
  bool warnedFull_ = false;
};

}  // namespace haul
