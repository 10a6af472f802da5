/*
 * Tracks which sounds are playing and how far along they are, by the frame clock and without
 * touching a sound device. Play uses one main voice, and PlayOneShot adds to a list of voices that
 * may overlap. Both ask CanPlay first and ClipLength second; Update then moves the voices on and
 * drops those that have ended.
 */
#include "haul/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "haul/audio/WavFile.h"
#include "haul/core/Engine.h"

namespace haul {

void AudioSource::Fields(FieldTable<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
}

// The fields only: a copy has played nothing yet.
AudioSource::AudioSource(const AudioSource& other)
    : BehaviourOf<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      pitch(other.pitch),
      spatialBlend(other.spatialBlend),
      playOnAwake(other.playOnAwake),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      lengths_(other.lengths_) {}

float AudioSource::ClampedPitch() const {
  if (!(pitch >= kMinPitch)) return kMinPitch;  // NaN lands here too
  return std::min(pitch, kMaxPitch);
}

bool AudioSource::CanPlay(const char* what) {
  // Without an engine there is no frame clock to play by.
  if (!object().engine()) return false;
  if (isActiveAndEnabled()) return true;
  engine().log().Warning("AudioSource on " + Escaped(object().Path()) + ": " + what +
                         " ignored: the source is disabled or its object inactive");
  return false;
}

// Each clip's file is read once and its length remembered. A clip that cannot be played is
// remembered as -1, so its warning comes once and later plays give up quietly.
double AudioSource::ClipLength(const AudioClip& c) {
  for (const auto& [known, seconds] : lengths_)
    if (known == c) return seconds;
  std::string error;
  const auto wav = WavFile::Load(c->file, error);
  double seconds = -1;
  if (wav && !wav->samples.empty()) {
    seconds = wav->seconds();
  } else {
    if (wav) error = "no samples";
    engine().log().Warning("sound clip \"" + c->name + "\" (" + c->file.string() +
                           ") cannot be played: " + error);
  }
  lengths_.emplace_back(c, seconds);
  return seconds;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  // From here on the old main sound is gone, even if the new clip turns out missing or unplayable.
  // A call that CanPlay refuses leaves it running.
  ++mainId_;
  main_ = Voice{};
  if (!clip) {
    engine().log().Warning("AudioSource on " + Escaped(object().Path()) + ": Play with no clip");
    return;
  }
  const double length = ClipLength(clip);
  if (length <= 0) return;
  main_.clip = clip;
  main_.length = length;
  main_.startFrame = engine().time().frameCount;
  main_.id = mainId_;
  main_.playing = true;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    engine().log().Warning("AudioSource on " + Escaped(object().Path()) + ": PlayOneShot with no clip");
    return;
  }
  const double length = ClipLength(oneShot);
  if (length <= 0) return;
  // New voices go on the end, so the first is the oldest and makes room when the list is full.
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  Voice v;
  v.clip = oneShot;
  v.volumeScale = std::max(volumeScale, 0.0f);
  v.length = length;
  v.startFrame = engine().time().frameCount;
  v.id = ++oneShotIds_;
  v.playing = true;
  oneShots_.push_back(std::move(v));
}

void AudioSource::Stop() {
  // The number moves on for a stop as well as a start, so no two main voices share an id.
  ++mainId_;
  main_ = Voice{};
}

void AudioSource::StopAll() {
  Stop();
  oneShots_.clear();
  ++stops_;
}

void AudioSource::OnEnable() {
  // Applies each time the source is enabled, not just the first, since OnDisable has stopped
  // everything.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  StopAll();
}

void AudioSource::Update() {
  const Time& t = engine().time();
  // Seconds of clip covered this frame: 0.02 s at pitch 2 is 0.04. The unscaled time keeps sounds
  // going while game time is slowed or stopped.
  const double step = static_cast<double>(t.unscaledDeltaTime) * ClampedPitch();
  // A voice begun this frame has not sounded yet: its first frame of sound is the next one.
  const auto advance = [&](Voice& v, bool loops) {
    if (!v.playing || v.startFrame == t.frameCount) return;
    v.position += step;
    if (v.position < v.length) return;
    if (loops) {
      // Keeps the overshoot so loops stay in time: 1.53 in a clip of 1.5 s goes on from 0.03.
      v.position = std::fmod(v.position, v.length);
    } else {
      v.playing = false;
    }
  };
  advance(main_, loop);
  if (!main_.playing) main_ = Voice{};
  for (Voice& v : oneShots_) advance(v, false);
  // Ended voices are only marked in the loop above and removed here, since erasing there would
  // upset the iteration.
  std::erase_if(oneShots_, [](const Voice& v) { return !v.playing; });
}

}  // namespace haul
