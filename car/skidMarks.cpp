/*
 * Turns one wheel's ground contact into marks, sound and smoke. FixedUpdate reads the contact into
 * hit and works out the slip and the load lost, then calls BumpPlay and SkidMesh, which rely on
 * the values just stored. Between steps, skidding and lastPos join each mark to the one before it,
 * while force keeps the load for the next comparison. Start has to add the two audio sources
 * first; until then the sound code does nothing.
 */
#include "car/skidMarks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <haul/core/Engine.h>
#include <haul/physics/RigidBody.h>
#include <haul/render/ParticleEmitter.h>
#include <haul/render/RuntimeMesh.h>

#include "car/car.h"
#include "util/destroyAfter.h"

namespace {

constexpr float kSpatialBlend = 0.8f;
constexpr float kSmokeSpeed = 5;    // m/s
constexpr float kMarkLift = 0.01f;  // metres over the ground, so the mark never fights it

haul::Vec3 FaceNormal(haul::Vec3 a, haul::Vec3 b, haul::Vec3 c) {
  // Front faces wind clockwise seen from the front, which in this world's handedness puts
  // their normal along (b - a) x (c - a).
  const haul::Vec3 n = glm::cross(b - a, c - a);
  const float length = glm::length(n);
  // A strip of no length gives a zero cross product, and dividing by its length would give NaN, so
  // straight up stands in.
  return length > 1e-9f ? n / length : haul::Vec3(0, 1, 0);
}

}  // namespace

void skidMarks::Fields(haul::FieldTable<skidMarks>& t) {
  t.Field("skidSound", &skidMarks::skidSound)
      .Field("bumpSound", &skidMarks::bumpSound)
      .Field("bumpMinForce", &skidMarks::bumpMinForce)
      .Field("bumpMaxForse", &skidMarks::bumpMaxForse)
      .Field("bumpMinVolume", &skidMarks::bumpMinVolume)
      .Range(0, 1)
      .Field("bumpMaxVolume", &skidMarks::bumpMaxVolume)
      .Range(0, 1)
      .Field("car1", &skidMarks::car1)
      .Field("minToSlip", &skidMarks::minToSlip)
      .Field("rear", &skidMarks::rear)
      .Field("skidAt", &skidMarks::skidAt)
      .Range(0, 100000)
      .Field("markWidth", &skidMarks::markWidth)
      .Range(0, 10)
      .Field("skidMaterial", &skidMarks::skidMaterial)
      .Field("skidSmoke", &skidMarks::skidSmoke)
      .Field("currentfrictionValue", &skidMarks::currentfrictionValue)
      .Field("skidding", &skidMarks::skidding)
      .Range(0, 1)
      .Field("force", &skidMarks::force)
      .Field("stress", &skidMarks::stress)
      .Rule("bumpMaxForse",
            [](const skidMarks& s) -> std::string {
              return s.bumpMaxForse > s.bumpMinForce ? "" : "must be above bumpMinForce";
            })
      .Rule("skidMaterial", [](const skidMarks& s) -> std::string {
        return s.object().GetComponent<haul::WheelCollider>() ? ""
                                                              : "skid marks go on a wheel collider's object";
      });
}

haul::WheelCollider* skidMarks::Wheel() const {
  return object().GetComponent<haul::WheelCollider>();
}

// Climbs from the wheel's own object through its parents to the nearest body; with none it gives
// 0, which keeps the smoke off.
float skidMarks::BodySpeed() const {
  for (const haul::SceneObject* o = &object(); o; o = o->parent())
    if (const auto* body = o->GetComponent<haul::RigidBody>()) return glm::length(body->velocity);
  return 0;
}

void skidMarks::Start() {
  skidAudio = object().AddComponent<haul::AudioSource>();
  skidAudio->clip = skidSound;
  skidAudio->loop = true;
  skidAudio->volume = 0.25f;
  skidAudio->spatialBlend = kSpatialBlend;
  // A source of its own, because BumpPlay rewrites volume and pitch and would otherwise bend the
  // looping skid sound.
  bumpAudio = object().AddComponent<haul::AudioSource>();
  bumpAudio->clip = bumpSound;
  bumpAudio->loop = false;
  bumpAudio->spatialBlend = kSpatialBlend;
}

void skidMarks::FixedUpdate() {
  const haul::WheelCollider* wheel = Wheel();
  if (!wheel) return;
  const bool grounded = wheel->GetGroundHit(hit);
  currentfrictionValue = std::abs(hit.sidewaysSlip);
  // Must come before force is overwritten: 9000 N last step and 2000 N now give a stress of 7000.
  // A growing load gives a negative stress, which with the default limits makes no thump.
  stress = force - hit.force;
  force = hit.force;
  BumpPlay(stress);

  // A wheel turning backwards turns slower than any speed.
  const bool scrabbling =
      wheel->rpm() < minToSlip && engine().input().Axis("Vertical") > 0 && rear && grounded;
  if (currentfrictionValue >= skidAt || scrabbling) {
    SkidMesh();
    if (skidAudio && !skidAudio->isPlaying()) skidAudio->Play();
  } else {
    // Ends the strip, so the next skid starts afresh instead of stretching a mark from where this
    // one stopped.
    skidding = 0;
    if (skidAudio) skidAudio->Stop();
  }
  if (skidSmoke)
    if (auto* smoke = skidSmoke->GetComponent<haul::ParticleEmitter>())
      smoke->emitting = BodySpeed() > kSmokeSpeed;
}

void skidMarks::BumpPlay(float SuspensionStress) {
  // Equal limits would divide by zero below; written with a negation, the test also turns away NaN
  // limits.
  if (!(bumpMaxForse > bumpMinForce)) return;
  // With the defaults, 11000 N lost gives (11000 - 4000) / 14000 = 0.5, so a volume of 0.4 and a
  // pitch of 0.5.
  const float t = std::clamp((SuspensionStress - bumpMinForce) / (bumpMaxForse - bumpMinForce), 0.0f, 1.0f);
  if (t <= 0 || !bumpAudio) return;
  bumpAudio->volume = bumpMinVolume + (bumpMaxVolume - bumpMinVolume) * t;
  bumpAudio->pitch = t;
  bumpAudio->PlayOneShot(bumpSound);
}

void skidMarks::SkidMesh() {
  haul::SceneObject* mark = engine().CreateObject("Mark");
  const haul::Quat r = transform().rotation();
  const haul::Vec3 p = hit.point;
  const haul::Vec3 minus = p + r * haul::Vec3(-markWidth, kMarkLift, 0);
  const haul::Vec3 plus = p + r * haul::Vec3(markWidth, kMarkLift, 0);
  std::vector<haul::Vec3> corners(4);
  if (skidding == 0) {
    // The first step of a skid: a strip of no length, for the next one to start from.
    corners = {plus, minus, minus, plus};
    skidding = 1;
  } else {
    // The old edge comes in plus, minus order and the new one in minus, plus, so the four corners
    // run round the strip without crossing.
    corners = {lastPos[1], lastPos[0], minus, plus};
  }
  lastPos[0] = corners[2];
  lastPos[1] = corners[3];

  auto* mesh = mark->AddComponent<haul::RuntimeMesh>();
  mesh->castShadows = false;
  mesh->material = skidMaterial;
  mesh->SetVertices(corners);
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  // Both triangles share the corners, so each corner takes the normal of its faces.
  const haul::Vec3 n1 = FaceNormal(corners[0], corners[1], corners[2]);
  const haul::Vec3 n2 = FaceNormal(corners[2], corners[3], corners[0]);
  const haul::Vec3 shared = glm::length(n1 + n2) > 1e-9f ? glm::normalize(n1 + n2) : n1;
  // Corners 0 and 2 lie in both triangles, 1 in the first alone and 3 in the second alone.
  mesh->SetNormals({shared, n1, shared, n2});
  mesh->SetUVs({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
  mark->AddComponent<destroyAfter>();
}
