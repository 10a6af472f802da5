/*
 * Plays clips on the default sound device through OpenAL. Open must succeed before the other
 * calls, as they act on the current context. A caller takes a buffer from Buffer and a voice from
 * Acquire, starts them with Start, adjusts the voice with Set and returns it with Release. Buffers
 * and voices are kept for reuse until the destructor.
 */
#include "AlOutput.h"

#include <string_view>

#include "haul/audio/WavFile.h"

namespace haul {

namespace {
// What OpenAL Soft calls the device it opens when told to play to nowhere.
constexpr std::string_view kNullOutput = "No Output";

bool IsNullOutput(ALCdevice* device) {
  for (ALCenum what : {ALC_DEVICE_SPECIFIER, ALC_ALL_DEVICES_SPECIFIER}) {
    const ALCchar* name = alcGetString(device, what);
    if (name && kNullOutput == name) return true;
  }
  return false;
}
}  // namespace

AlOutput::~AlOutput() {
  // No context means Open failed or was not called; a failed Open has already closed the device.
  if (!context_) return;
  for (Voice v : voices_) {
    alSourceStop(v);
    // OpenAL will not delete a buffer still attached to a source, so sources are emptied and
    // deleted first, then buffers, context and device.
    alSourcei(v, AL_BUFFER, 0);
  }
  if (!voices_.empty()) alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
  for (auto& [asset, entry] : buffers_)
    if (entry.second) alDeleteBuffers(1, &entry.second);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool AlOutput::Open(std::string& why) {
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    why = "no device could be opened";
    return false;
  }
  if (IsNullOutput(device_)) {
    why = "the default device plays to nowhere";
  } else {
    context_ = alcCreateContext(device_, nullptr);
    if (context_ && alcMakeContextCurrent(context_)) {
      // Sources are placed relative to the listener by the audio system; no pitch shifts
      // from motion, so an engine's pitch is only what the game sets.
      alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
      alDopplerFactor(0);
      return true;
    }
    why = "the device refused a context";
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
  }
  alcCloseDevice(device_);
  device_ = nullptr;
  return false;
}

ALuint AlOutput::Buffer(const AudioClip& clip) {
  // A failed clip is stored as 0, so it is found here and neither read nor warned about again.
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
  ALuint buffer = 0;
  std::string error;
  if (auto wav = WavFile::Load(clip->file, error); wav && !wav->samples.empty()) {
    // Clears any older error, so the check below speaks only for these two calls.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, wav->samples.data(),
                 static_cast<ALsizei>(wav->samples.size() * sizeof(std::int16_t)), wav->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      if (buffer) alDeleteBuffers(1, &buffer);
      buffer = 0;
      log_.Warning("sound clip \"" + clip->name + "\": the device refused its samples");
    }
  } else {
    log_.Warning("sound clip \"" + clip->name + "\" (" + clip->file.string() +
                 ") cannot be played: " + (wav ? std::string("no samples") : error));
  }
  // The key is only an address, so the clip itself is stored beside its buffer.
  buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
  return buffer;
}

AlOutput::Voice AlOutput::Acquire() {
  if (!free_.empty()) {
    const Voice v = free_.back();
    free_.pop_back();
    return v;
  }
  alGetError();
  Voice v = 0;
  alGenSources(1, &v);
  if (alGetError() != AL_NO_ERROR || v == 0) {
    if (!warnedFull_) log_.Warning("the sound device has no more voices; some sounds go unheard");
    warnedFull_ = true;
    return 0;
  }
  voices_.push_back(v);
  return v;
}

// Release a voice once only: a second time would put it in the pool twice, and two callers would
// share it.
void AlOutput::Release(Voice voice) {
  if (!voice) return;
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);
  free_.push_back(voice);
}

void AlOutput::Start(Voice voice, ALuint buffer, double offset, const Params& params) {
  // OpenAL refuses a new buffer on a playing source. The offset follows the buffer it applies to,
  // and playing comes last so the first sound already has its parameters.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  Set(voice, params);
  alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
  alSourcePlay(voice);
}

void AlOutput::Stop(Voice voice) {
  alSourceStop(voice);
}

void AlOutput::Set(Voice voice, const Params& params) {
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(voice, AL_GAIN, params.gain);
  alSourcef(voice, AL_PITCH, params.pitch);
  alSourcei(voice, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  alSource3f(voice, AL_POSITION, params.position.x, params.position.y, params.position.z);
  alSourcef(voice, AL_REFERENCE_DISTANCE, params.referenceDistance);
  alSourcef(voice, AL_MAX_DISTANCE, params.maxDistance);
  alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
}

bool AlOutput::Sounding(Voice voice) const {
  // Stays in place if the query fails, which then counts as not sounding.
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace haul
