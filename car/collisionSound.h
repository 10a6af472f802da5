#pragma once

#include <vector>

#include <haul/audio/AudioSource.h>
#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/core/Random.h>
#include <haul/core/Resources.h>
#include <haul/physics/Collision.h>
#include <haul/scene/FieldTable.h>

// The car body's crash sounds. Impacts are summed over short windows (interval, give or take
// intervalRand of it, at random); at the end of a window the sum's size is the impact speed:
// between middleDamage and greatDamage it plays a middle crash, louder the harder, and above
// greatDamage a great one at full volume. Speeds in m/s.
class collisionSound : public haul::BehaviourOf<collisionSound> {
 public:
  std::vector<haul::AudioClip> middleSound;
  std::vector<haul::AudioClip> greatSound;
  haul::AudioSource* colAudio = nullptr;    // made at the start
  float middleDamage = 20;                  // m/s
  float greatDamage = 100;                  // m/s
  float lastTime = 0;                       // game seconds: where the current window began
  float interval = 0.1f;                    // seconds
  float intervalRand = 0.4f;                // share of the interval a window may be longer or shorter
  float impactSpeed = 0;                    // m/s, of the last window read
  haul::Vec3 sumImpactVelocity{0, 0, 0};    // m/s, in the car's own directions
  haul::Vec3 localImpactVelocity{0, 0, 0};  // m/s

  static void Fields(haul::FieldTable<collisionSound>& t);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const haul::Collision& collision) override;
  void OnCollisionStay(const haul::Collision& collision) override;

  void ProcessContact(const haul::Collision& col);

 private:
  const haul::AudioClip* Pick(const std::vector<haul::AudioClip>& clips);
  haul::Random random_{0xC0771DE5u};
};
