/*
 * Simulates one emitter's particles. Update moves the living ones, drops the expired and spawns
 * new ones at the set rate, while Emit adds a burst at once; both create particles through Spawn.
 * SizeAt and ColorAt work from a particle's age and the emitter's present settings, so changing
 * those also alters particles already in flight.
 */
#include "haul/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "haul/core/Engine.h"
#include "haul/core/Transform.h"

namespace haul {

void ParticleEmitter::Fields(FieldTable<ParticleEmitter>& t) {
  t.Field("emitting", &ParticleEmitter::emitting)
      .Field("rate", &ParticleEmitter::rate)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("startSpeed", &ParticleEmitter::startSpeed)
      .Field("startSize", &ParticleEmitter::startSize)
      .Field("endSize", &ParticleEmitter::endSize)
      .Field("startColor", &ParticleEmitter::startColor)
      .Field("endColor", &ParticleEmitter::endColor)
      .Field("spread", &ParticleEmitter::spread)
      .Field("acceleration", &ParticleEmitter::acceleration)
      .Field("additive", &ParticleEmitter::additive)
      .Field("texture", &ParticleEmitter::texture)
      .Field("maxParticles", &ParticleEmitter::maxParticles);
}

// Returns a value from 0 up to but not including 1, made of the top 24 bits, which a float holds
// exactly. The seed must not be zero, as these steps would keep it zero.
float ParticleEmitter::NextRandom() {
  // xorshift32: cheap, and the same sequence every run, so replays see the same smoke.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Spawn(float age) {
  if (static_cast<std::int32_t>(particles_.size()) >= maxParticles) return;
  const Transform& t = transform();
  const Quat r = t.rotation();
  // Uniform over the spherical cap around forward.
  const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  // Equal steps of cosine cover equal areas of a sphere, so the cosine is drawn, not the angle. A
  // `spread` of 0 goes straight forward, 90 fills a half sphere.
  const float cosTheta = 1.0f - NextRandom() * (1.0f - cosSpread);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = NextRandom() * 6.2831853f;
  const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  Particle p;
  p.velocity = r * local * startSpeed;
  // Places the particle where it would be had it left the emitter's current position `age` seconds
  // ago.
  p.position = t.position() + p.velocity * age + 0.5f * acceleration * age * age;
  p.velocity += acceleration * age;
  p.age = age;
  particles_.push_back(p);
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(0);
}

void ParticleEmitter::Update() {
  const float dt = engine().time().deltaTime;
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Uses the velocity from the start of the step, so it must come before the velocity changes.
    p.position += p.velocity * dt + 0.5f * acceleration * dt * dt;
    p.velocity += acceleration * dt;
  }
  // Expired particles go first, which frees room under maxParticles for this frame's new ones.
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  if (!emitting || rate <= 0) {
    pending_ = 0;
    return;
  }
  // The fraction carries over: rate 10 and dt 0.25 give 2.5, so two spawn, aged 0.0625 and 0.1875,
  // and 0.5 waits.
  pending_ += rate * dt;
  const int count = static_cast<int>(pending_);
  pending_ -= static_cast<float>(count);
  // Spread the frame's particles over the frame instead of releasing them in one clump.
  for (int i = 0; i < count; ++i) Spawn(dt * (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
}

float ParticleEmitter::SizeAt(const Particle& p) const {
  const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
  return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
  const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
  return Color{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
               startColor.b + (endColor.b - startColor.b) * t,
               startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace haul
