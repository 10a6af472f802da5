/*
 * The collision callbacks add contact velocities, turned into the car's own axes, to
 * sumImpactVelocity; Update empties that sum when a window ends and chooses a sound by its length.
 * Within a window the impact reads as zero, so a sound can start only in the frame that closes
 * one.
 */
#include "car/collisionSound.h"

#include <haul/core/Engine.h>
#include <haul/physics/Collider.h>
#include <haul/physics/RigidBody.h>

void collisionSound::Fields(haul::FieldTable<collisionSound>& t) {
  t.Field("middleSound", &collisionSound::middleSound)
      .Field("greatSound", &collisionSound::greatSound)
      .Field("middleDamage", &collisionSound::middleDamage)
      .Range(0, 100000)
      .Field("greatDamage", &collisionSound::greatDamage)
      .Range(0, 100000)
      .Field("lastTime", &collisionSound::lastTime)
      .Field("interval", &collisionSound::interval)
      .Range(0, 60)
      .Field("intervalRand", &collisionSound::intervalRand)
      .Range(0, 1)
      .Field("impactSpeed", &collisionSound::impactSpeed)
      .Field("sumImpactVelocity", &collisionSound::sumImpactVelocity)
      .Field("localImpactVelocity", &collisionSound::localImpactVelocity)
      .Rule("greatDamage", [](const collisionSound& c) -> std::string {
        // Update divides by the gap between the two, so it has to be above zero.
        return c.greatDamage > c.middleDamage ? "" : "must be above middleDamage";
      });
}

// Null for an empty list, which callers take as nothing to play; the pointer leads into the vector
// and is good only while that stays unchanged.
const haul::AudioClip* collisionSound::Pick(const std::vector<haul::AudioClip>& clips) {
  if (clips.empty()) return nullptr;
  return &clips[static_cast<std::size_t>(random_.Range(0, static_cast<int>(clips.size())))];
}

void collisionSound::Start() {
  colAudio = object().AddComponent<haul::AudioSource>();
  colAudio->loop = false;
  colAudio->volume = 1;
  colAudio->spatialBlend = 0.8f;  // mostly heard from where the car is, as all its sounds
  if (const haul::AudioClip* clip = Pick(middleSound)) colAudio->clip = *clip;
}

void collisionSound::OnCollisionEnter(const haul::Collision& collision) {
  ProcessContact(collision);
}

// A lasting contact keeps adding to the sum, so scraping can build up to a sound too.
void collisionSound::OnCollisionStay(const haul::Collision& collision) {
  ProcessContact(collision);
}

void collisionSound::ProcessContact(const haul::Collision& col) {
  const auto* own = object().GetComponent<haul::RigidBody>();
  const haul::Quat toLocal = glm::inverse(transform().rotation());
  haul::Vec3 running(0, 0, 0);
  for (const haul::ContactPoint& p : col.contacts) {
    // The car's own parts do not count. (Wheels are no colliders here: they never touch.)
    if (own && p.otherCollider && p.otherCollider->attachedRigidbody() == own) continue;
    // The running total is added at each counted contact: three contacts at 5 m/s add 5 + 10 + 15
    // = 30 m/s.
    running += col.relativeVelocity;
    sumImpactVelocity += toLocal * running;
  }
}

void collisionSound::Update() {
  const auto now = static_cast<float>(engine().time().time);
  if (now - lastTime < interval) {
    localImpactVelocity = haul::Vec3(0, 0, 0);
  } else {
    localImpactVelocity = sumImpactVelocity;
    sumImpactVelocity = haul::Vec3(0, 0, 0);
    // Shifting the start varies the next window: 0.1 s with a share of 0.4 gives about 0.06 to
    // 0.14 s.
    lastTime = now + interval * random_.Range(-intervalRand, intervalRand);
  }
  impactSpeed = glm::length(localImpactVelocity);
  if (!colAudio) return;
  if (middleDamage < impactSpeed && impactSpeed < greatDamage) {
    // With thresholds 20 and 100, an impact of 60 gives 40 / 80 + 0.4 = 0.9.
    colAudio->volume = (impactSpeed - middleDamage) / (greatDamage - middleDamage) + 0.4f;
    if (const haul::AudioClip* clip = Pick(middleSound)) colAudio->PlayOneShot(*clip);
  } else if (impactSpeed > greatDamage) {
    colAudio->volume = 1;
    if (const haul::AudioClip* clip = Pick(greatSound)) colAudio->PlayOneShot(*clip);
  }
}
