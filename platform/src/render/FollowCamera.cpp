#include "haul/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "haul/core/Engine.h"
#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/RigidBody.h"
#include "haul/render/Camera.h"
#include "haul/render/CameraFraming.h"
#include "haul/render/DrawnBounds.h"

namespace haul {

namespace {

// Shares of the picture's half-width and half-height that framed things may fill: the
// driving controls take the lower corners of a phone's screen, and the middle stays clear.
constexpr float kShareAcross = 0.55f;
constexpr float kShareUp = 0.7f;
// Metres a look-ahead point stays in front of the camera at least.
constexpr float kNearestAhead = 2;
// 1/s: how fast a measured speed follows the frames' movement. Physics steps do not fall on
// every frame, so single frames' movements jump; this evens them out in a few frames.
constexpr float kSpeedSmoothing = 6;
// m/s: a move faster than this is a jump (an object put somewhere else), not a speed.
constexpr float kFastest = 100;
// How far beyond its reach the second object has faded out, as a multiple of the reach.
constexpr float kFadeOut = 1.5f;
constexpr float kTiny = 1e-5f;
constexpr float kDefaultAspect = 16.0f / 9.0f;

// Heading about the vertical in degrees: 0 facing +z, 90 facing +x.
float Heading(const Quat& rotation) {
  const Vec3 f = rotation * Vec3(0, 0, 1);
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0;
  return glm::degrees(std::atan2(f.x, f.z));
}

// Whether `object` or one below it sits on `tree` or below it.
bool Within(const SceneObject* object, const SceneObject& tree) {
  for (; object; object = object->parent())
    if (object == &tree) return true;
  return false;
}

// Whether one of the joints (those of `a` and below it) holds `a` to a body of `b`'s.
bool Joined(const std::vector<const ConfigurableJoint*>& joints, const SceneObject& b) {
  for (const ConfigurableJoint* j : joints)
    if (j->enabled() && j->connectedBody && Within(&j->connectedBody->object(), b)) return true;
  return false;
}

float Share(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

// Towards `to` by the share `t` the short way round.
float LerpDegrees(float from, float to, float t) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * Share(t);
}

}  // namespace

const std::vector<const ConfigurableJoint*>& FollowCamera::Joints::Of(const SceneObject& o) {
  const Engine* engine = o.engine();
  const std::uint64_t changes = engine ? engine->sceneChanges() : 0;
  if (!listed || !engine || object != &o || sceneChanges != changes) {
    list.clear();
    for (const ConfigurableJoint* j : o.GetComponentsInChildren<ConfigurableJoint>(false)) list.push_back(j);
    object = &o;
    sceneChanges = changes;
    listed = true;
  }
  return list;
}

void FollowCamera::Fields(FieldTable<FollowCamera>& t) {
  t.Field("target", &FollowCamera::target)
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("heightDamping", &FollowCamera::heightDamping)
      .Field("rotationDamping", &FollowCamera::rotationDamping)
      .Field("alsoFrame", &FollowCamera::alsoFrame)
      .Field("alsoFrameReach", &FollowCamera::alsoFrameReach)
      .Range(0, 1000)
      .Field("alsoFrameRise", &FollowCamera::alsoFrameRise)
      .Range(-1000, 1000)
      .Field("lookAhead", &FollowCamera::lookAhead)
      .Range(0, 10)
      .Field("framingDamping", &FollowCamera::framingDamping)
      .Range(0, 100);
}

void FollowCamera::Motion::Track(Vec3 now, float dt) {
  if (known && dt > 0) {
    const Vec3 v = (now - last) / dt;
    if (glm::length(v) <= kFastest) velocity += (v - velocity) * Share(kSpeedSmoothing * dt);
  }
  last = now;
  known = true;
}

void FollowCamera::OnEnable() {
  // Where the objects went while the camera was off is no measure of their speed.
  targetMotion_.known = alsoMotion_.known = false;
}

void FollowCamera::LateUpdate() {
  if (!target) return;
  const float dt = engine().time().deltaTime;
  const float heading =
      LerpDegrees(Heading(transform().rotation()), Heading(target->rotation()), rotationDamping * dt);
  const float weight = alsoFrameWeight();
  eyeY_ += (EyeHeight(weight) - eyeY_) * Share(heightDamping * dt);
  targetMotion_.Track(target->position(), dt);
  if (alsoFrame) alsoMotion_.Track(alsoFrame->position(), dt);
  const View view = ViewFor(heading, eyeY_);
  const Framing wanted = WantedFraming(view, weight);
  const float t = Share(framingDamping * dt);
  framing_.aimOffset += (wanted.aimOffset - framing_.aimOffset) * t;
  framing_.extraRange += (wanted.extraRange - framing_.extraRange) * t;
  Place(view);
}

void FollowCamera::Snap() {
  if (!target) return;
  const float weight = alsoFrameWeight();
  eyeY_ = EyeHeight(weight);
  targetMotion_ = alsoMotion_ = Motion{};
  const View view = ViewFor(Heading(target->rotation()), eyeY_);
  framing_ = WantedFraming(view, weight);
  Place(view);
}

float FollowCamera::alsoFrameWeight() const {
  if (!target || !alsoFrame || alsoFrame == &transform() || !alsoFrame->object().activeInHierarchy())
    return 0;
  if (Joined(alsoJoints_.Of(alsoFrame->object()), target->object()) ||
      Joined(targetJoints_.Of(target->object()), alsoFrame->object()))
    return 1;
  const float d = glm::distance(target->position(), alsoFrame->position());
  const float fadedBy = alsoFrameReach * kFadeOut;
  if (d <= alsoFrameReach) return 1;
  if (d >= fadedBy) return 0;
  const float u = (d - alsoFrameReach) / (fadedBy - alsoFrameReach);
  return 1 - u * u * (3 - 2 * u);
}

float FollowCamera::EyeHeight(float weight) const {
  return target->position().y + height + alsoFrameRise * weight;
}

FollowCamera::View FollowCamera::ViewFor(float heading, float eyeY) const {
  const float h = glm::radians(heading);
  const Vec3 ahead(std::sin(h), 0, std::cos(h));
  View v;
  v.eye = target->position() - ahead * distance;
  v.eye.y = eyeY;
  const Vec3 look = target->position() - v.eye;
  v.range = glm::length(look);
  v.forward = v.range > kTiny ? look / v.range : ahead;
  const Vec3 across = glm::cross(Vec3(0, 1, 0), v.forward);
  // Looking straight down, the heading says which way is across.
  v.right = glm::length(across) > 1e-4f ? glm::normalize(across) : Vec3(std::cos(h), 0, -std::sin(h));
  v.up = glm::cross(v.forward, v.right);
  return v;
}

FollowCamera::Framing FollowCamera::WantedFraming(const View& view, float weight) const {
  if ((lookAhead <= 0 && weight <= 0) || view.range <= kTiny) return {};

  const Camera* camera = object().GetComponent<Camera>();
  const float fov = std::clamp(camera ? camera->fieldOfView : 60.0f, 1.0f, 179.0f);
  const float w = static_cast<float>(engine().screenWidth()) * (camera ? camera->viewport.width : 1);
  const float h = static_cast<float>(engine().screenHeight()) * (camera ? camera->viewport.height : 1);
  const float aspect = w > 0 && h > 0 ? w / h : kDefaultAspect;
  const float tanUp = std::tan(glm::radians(fov) / 2);
  CameraFraming alone(view.forward, view.right, view.up, tanUp * aspect * kShareAcross, tanUp * kShareUp);

  // The target keeps the distance it has unframed; where things are heading only has to
  // be in the picture.
  const Vec3 at = target->position();
  alone.Keep(at, view.range);
  if (lookAhead > 0) alone.Keep(at + targetMotion_.velocity * lookAhead, kNearestAhead);
  CameraFraming::Shot shot = alone.Solve();

  if (weight > 0) {
    CameraFraming rig = alone;
    for (const Vec3& c : targetBounds_.Of(target->object()).WorldCorners(*target)) rig.Keep(c, kNearestAhead);
    const Vec3 ahead = alsoMotion_.velocity * lookAhead;
    for (const Vec3& c : alsoBounds_.Of(alsoFrame->object()).WorldCorners(*alsoFrame)) {
      rig.Keep(c, kNearestAhead);
      if (lookAhead > 0) rig.Keep(c + ahead, kNearestAhead);
    }
    const CameraFraming::Shot both = rig.Solve();
    shot.aim = glm::mix(shot.aim, both.aim, weight);
    shot.range = glm::mix(shot.range, both.range, weight);
  }
  return {shot.aim - at, shot.range - view.range};
}

void FollowCamera::Place(const View& view) {
  Transform& self = transform();
  if (view.range <= kTiny) {
    self.SetPosition(view.eye);  // on the target: no way to look at it
    return;
  }
  const Vec3 aim = target->position() + framing_.aimOffset;
  self.SetPosition(aim - view.forward * (view.range + framing_.extraRange));
  self.SetRotation(glm::quatLookAtLH(view.forward, Vec3(0, 1, 0)));
}

}  // namespace haul
