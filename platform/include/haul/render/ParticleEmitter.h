#pragma once

#include <cstdint>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// One puff of an emitter, in world space.
struct Particle {
  Vec3 position{0, 0, 0};  // metres
  Vec3 velocity{0, 0, 0};  // metres per second
  float age = 0;           // seconds since it was emitted
};

// Smoke and dust: particles leave the object's position in a cone around its forward (+z),
// fly on under a constant acceleration, grow from startSize to endSize and fade from
// startColor to endColor over their lifetime, then go. The emitter moves them in its own
// Update on game time, so it runs the same without a window and stands still while the game
// is paused. Particles are drawn as quads facing the camera, blended over the world or, when
// additive, adding light to it.
class ParticleEmitter : public BehaviourOf<ParticleEmitter> {
 public:
  bool emitting = true;
  float rate = 10;         // particles per second while emitting
  float lifetime = 2;      // seconds
  float startSpeed = 1;    // metres per second
  float startSize = 0.3f;  // metres across
  float endSize = 1.2f;    // metres across
  Color startColor{0.8f, 0.8f, 0.8f, 0.6f};
  Color endColor{0.8f, 0.8f, 0.8f, 0};
  float spread = 15;              // degrees: half the opening of the cone
  Vec3 acceleration{0, 0.4f, 0};  // metres per second squared, world space
  bool additive = false;
  Picture texture;  // empty: a soft round puff
  std::int32_t maxParticles = 400;

  static void Fields(FieldTable<ParticleEmitter>& t);

  void Update() override;
  // Sends `count` particles out at once (a burst), emitting or not.
  void Emit(int count);
  void ClearParticles() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }
  float SizeAt(const Particle& p) const;  // metres across
  Color ColorAt(const Particle& p) const;

 private:
  void Spawn(float age);
  float NextRandom();  // 0..1

  std::vector<Particle> particles_;
  float pending_ = 0;  // particles owed to the rate, carried from frame to frame
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace haul
