#include "haul/audio/AudioSystem.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "AlOutput.h"
#include "haul/audio/AudioListener.h"
#include "haul/audio/AudioSource.h"
#include "haul/core/SceneObject.h"
#include "haul/core/Transform.h"

namespace haul {

namespace {

float Clamp01(float v) {
  if (!(v > 0)) return 0;  // NaN too
  return std::min(v, 1.0f);
}

// The device's view of one source: the voices its sounds play on, and how far it has
// followed the source's own record of what plays.
struct Mirror {
  struct OneShot {
    std::uint32_t id;
    AlOutput::Voice voice;
    float volumeScale;
  };
  AlOutput::Voice main = 0;
  std::uint32_t mainId = 0;  // the source's mainId_ last acted on
  std::uint32_t stops = 0;   // the source's stops_ last acted on
  std::uint32_t lastOneShot = 0;
  std::vector<OneShot> oneShots;
  bool seen = false;
};

}  // namespace

struct AudioSystem::Impl {
  Impl(Engine& e, Log& log) : engine(e), output(log) {}

  void Sync(const AudioSource& source, const Transform* listener);
  void Release(Mirror& mirror);
  void Forget(const AudioSource* source);

  Engine& engine;
  AlOutput output;
  bool live = false;
  std::unordered_map<const AudioSource*, Mirror> mirrors;
};

AudioSystem::AudioSystem(Engine& engine, Output output)
    : impl_(std::make_unique<Impl>(engine, engine.log())) {
  if (output == Output::Silent) {
    engine.log().Info("no sound device (headless run): running silent");
    return;
  }
  std::string why;
  impl_->live = impl_->output.Open(why);
  if (!impl_->live) engine.log().Info("no sound device (" + why + "): running silent");
}

AudioSystem::~AudioSystem() {
  // The voices go with the output; the mirrors only name them.
  impl_->mirrors.clear();
}

bool AudioSystem::silent() const {
  return !impl_->live;
}

AudioListener* AudioSystem::FindListener(const Engine& engine) {
  // Breadth first: a shallower listener wins, and among equals the first in scene order.
  std::vector<const SceneObject*> level;
  for (const auto& root : engine.roots()) level.push_back(root.get());
  while (!level.empty()) {
    std::vector<const SceneObject*> next;
    for (const SceneObject* o : level) {
      if (!o->activeInHierarchy() || o->destroyed()) continue;
      for (AudioListener* l : o->GetComponents<AudioListener>())
        if (l->isActiveAndEnabled()) return l;
      for (const auto& c : o->children()) next.push_back(c.get());
    }
    level = std::move(next);
  }
  return nullptr;
}

Vec3 AudioSystem::HeardPosition(const Transform* listener, Vec3 sourcePosition, float spatialBlend) {
  const Vec3 local = listener ? glm::inverse(listener->rotation()) * (sourcePosition - listener->position())
                              : sourcePosition;
  return Clamp01(spatialBlend) * local;
}

void AudioSystem::Draw() {
  if (!impl_->live) return;
  const AudioListener* listener = FindListener(impl_->engine);
  const Transform* ears = listener ? &listener->transform() : nullptr;
  for (const auto& root : impl_->engine.roots())
    for (const AudioSource* s : root->GetComponentsInChildren<AudioSource>(true)) impl_->Sync(*s, ears);
  // A source no longer in the scene went without the engine saying so: silence it.
  for (auto it = impl_->mirrors.begin(); it != impl_->mirrors.end();) {
    if (!it->second.seen) {
      impl_->Release(it->second);
      it = impl_->mirrors.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

void AudioSystem::ObjectRemoved(SceneObject& object) {
  if (!impl_->live) return;
  for (const AudioSource* s : object.GetComponents<AudioSource>()) impl_->Forget(s);
}

void AudioSystem::SceneUnloaded() {
  if (!impl_->live) return;
  for (auto& [source, mirror] : impl_->mirrors) impl_->Release(mirror);
  impl_->mirrors.clear();
}

void AudioSystem::Impl::Release(Mirror& mirror) {
  output.Release(mirror.main);
  mirror.main = 0;
  for (const auto& o : mirror.oneShots) output.Release(o.voice);
  mirror.oneShots.clear();
}

void AudioSystem::Impl::Forget(const AudioSource* source) {
  if (auto it = mirrors.find(source); it != mirrors.end()) {
    Release(it->second);
    mirrors.erase(it);
  }
}

void AudioSystem::Impl::Sync(const AudioSource& s, const Transform* listener) {
  auto it = mirrors.find(&s);
  if (it == mirrors.end()) {
    if (!s.main_.playing && s.oneShots_.empty()) return;  // nothing to hear yet
    Mirror fresh;
    fresh.mainId = s.mainId_ - 1;  // so a clip already playing starts here
    fresh.stops = s.stops_;
    it = mirrors.emplace(&s, std::move(fresh)).first;
  }
  Mirror& m = it->second;
  m.seen = true;

  // OpenAL's axes have z pointing backwards.
  const Vec3 heard = HeardPosition(listener, s.transform().position(), s.spatialBlend);
  AlOutput::Params params;
  params.gain = Clamp01(s.volume);
  params.pitch = s.ClampedPitch();
  params.position = Vec3(heard.x, heard.y, -heard.z);
  params.referenceDistance = std::max(s.minDistance, 0.01f);
  params.maxDistance = std::max(s.maxDistance, params.referenceDistance);
  params.loop = s.loop;

  if (m.stops != s.stops_) {
    m.stops = s.stops_;
    for (const auto& o : m.oneShots) output.Release(o.voice);
    m.oneShots.clear();
  }

  if (m.mainId != s.mainId_) {
    m.mainId = s.mainId_;
    const ALuint buffer = s.main_.playing ? output.Buffer(s.main_.clip) : 0;
    if (buffer && !m.main) m.main = output.Acquire();
    if (buffer && m.main) {
      output.Start(m.main, buffer, s.main_.position, params);
    } else if (m.main) {
      output.Stop(m.main);
    }
  } else if (m.main) {
    output.Set(m.main, params);
  }

  // One-shots that ended by themselves play out their last moments on the device.
  std::erase_if(m.oneShots, [&](const Mirror::OneShot& o) {
    if (output.Sounding(o.voice)) return false;
    output.Release(o.voice);
    return true;
  });
  AlOutput::Params shot = params;
  shot.loop = false;
  for (auto& o : m.oneShots) {
    shot.gain = params.gain * o.volumeScale;
    output.Set(o.voice, shot);
  }
  for (const auto& v : s.oneShots_) {
    if (v.id <= m.lastOneShot) continue;
    m.lastOneShot = v.id;
    const ALuint buffer = output.Buffer(v.clip);
    if (!buffer) continue;
    if (m.oneShots.size() >= AudioSource::kMaxOneShots) {  // the source let its oldest go
      output.Release(m.oneShots.front().voice);
      m.oneShots.erase(m.oneShots.begin());
    }
    const AlOutput::Voice voice = output.Acquire();
    if (!voice) continue;
    shot.gain = params.gain * v.volumeScale;
    output.Start(voice, buffer, v.position, shot);
    m.oneShots.push_back({v.id, voice, v.volumeScale});
  }
}

}  // namespace haul
