/*
 * Poses bones from named on/off parameters, then bends two arms toward IK goals. Bind resolves the
 * configured names once, on the first Start, SetBool or LateUpdate. Each LateUpdate moves the
 * parameter blends, returns the arm bones to rest, applies the pose keys, asks the object's
 * AnimatorIkReceiver behaviours for goals, and solves the arms. That order matters, because the
 * later steps overwrite or build on the rotations the earlier ones leave.
 */
#include "haul/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "haul/animation/TwoBoneIk.h"
#include "haul/core/Engine.h"
#include "haul/core/SceneObject.h"

namespace haul {

namespace {

// The left side is 0 and the right 1, the same order as the arms in LateUpdate, which uses one
// index for goal, hint and arm.
std::size_t Index(AvatarIKGoal g) {
  return g == AvatarIKGoal::LeftHand ? 0 : 1;
}
std::size_t Index(AvatarIKHint h) {
  return h == AvatarIKHint::LeftElbow ? 0 : 1;
}

// Eases in and out, so a hand does not start or stop with a jerk.
float Smooth(float t) {
  return t * t * (3 - 2 * t);
}

std::string ReadRotation(const FieldValue& v, Quat& out) {
  float e[3];
  if (auto error = LoadFloats(v, e, 3, "vec3"); !error.empty()) return error;
  out = EulerDegrees(Vec3(e[0], e[1], e[2]));
  return {};
}

}  // namespace

// Fills a local list and hands it over only when every key is good, so an error leaves the old
// keys in place. A key must name a parameter and a bone; off and on may be left out and then keep
// their defaults.
std::string LoadAnimatorPoseKeys(std::vector<AnimatorPoseKey>& keys, const FieldValue& v) {
  if (!v.IsArray()) return "expected a list of pose keys, got " + v.KindName();
  std::vector<AnimatorPoseKey> out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string at = "pose key " + std::to_string(i) + ": ";
    const FieldValue e = v[i];
    if (!e.IsObject()) return at + "expected an object, got " + e.KindName();
    bool hasParameter = false, hasBone = false;
    for (const auto& [key, value] : e.Members()) {
      std::string error;
      if (key == "parameter" || key == "bone") {
        if (!value.IsString()) return at + key + ": expected text, got " + value.KindName();
        (key == "parameter" ? out[i].parameter : out[i].bone) = value.AsString();
        (key == "parameter" ? hasParameter : hasBone) = true;
      } else if (key == "off") {
        error = ReadRotation(value, out[i].off);
      } else if (key == "on") {
        error = ReadRotation(value, out[i].on);
      } else {
        return at + "unknown key " + Quoted(key) + " (parameter, bone, off, on)";
      }
      if (!error.empty()) return at + key + ": " + error;
    }
    if (!hasParameter || !hasBone) return at + "needs a parameter and a bone";
  }
  keys = std::move(out);
  return {};
}

// Copies the configured fields only. The bound keys, rest rotations and blends are left out,
// because bound_ points at the transforms found below the original's object, and the copy has to
// bind for itself.
Animator::Animator(const Animator& other)
    : BehaviourOf<Animator>(other),
      leftUpperArm(other.leftUpperArm),
      leftLowerArm(other.leftLowerArm),
      leftHand(other.leftHand),
      rightUpperArm(other.rightUpperArm),
      rightLowerArm(other.rightLowerArm),
      rightHand(other.rightHand),
      parameters(other.parameters),
      poses(other.poses),
      blendSeconds(other.blendSeconds) {}

void Animator::Fields(FieldTable<Animator>& t) {
  t.Field("leftUpperArm", &Animator::leftUpperArm)
      .Field("leftLowerArm", &Animator::leftLowerArm)
      .Field("leftHand", &Animator::leftHand)
      .Field("rightUpperArm", &Animator::rightUpperArm)
      .Field("rightLowerArm", &Animator::rightLowerArm)
      .Field("rightHand", &Animator::rightHand)
      .Field("parameters", &Animator::parameters)
      .Field("poses", &Animator::poses)
      .Field("blendSeconds", &Animator::blendSeconds)
      .Range(0, 60)
      .Rule("poses", [](const Animator& a) -> std::string {
        // Reports a key that Bind would otherwise skip without a word.
        for (const AnimatorPoseKey& k : a.poses) {
          if (std::find(a.parameters.begin(), a.parameters.end(), k.parameter) == a.parameters.end())
            return "pose key of " + Quoted(k.bone) + " names no parameter " + Quoted(k.parameter);
          if (!a.object().FindChild(k.bone)) return "no bone " + Quoted(k.bone) + " below the animator";
        }
        return {};
      });
}

std::array<Transform*, 6> Animator::Bones() const {
  return {leftUpperArm, leftLowerArm, leftHand, rightUpperArm, rightLowerArm, rightHand};
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
  for (Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Bind() {
  // Runs once only: a second pass would take rotations that are already posed as the rest pose,
  // and would reset each parameter's value and blend.
  if (boundOnce_) return;
  boundOnce_ = true;
  parameters_.clear();
  // A name listed twice makes one parameter. The list is not changed after this, so the indexes
  // stored in bound_ stay valid.
  for (const std::string& name : parameters)
    if (!FindParameter(name)) parameters_.push_back(Parameter{name});
  const auto bones = Bones();
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i]) rest_[i] = bones[i]->localRotation;
  bound_.clear();
  for (const AnimatorPoseKey& k : poses) {
    SceneObject* bone = object().FindChild(k.bone);
    const auto p = std::find_if(parameters_.begin(), parameters_.end(),
                                [&](const Parameter& q) { return q.name == k.parameter; });
    if (!bone || p == parameters_.end()) continue;
    bound_.push_back(
        BoundKey{&bone->transform(), static_cast<std::size_t>(p - parameters_.begin()), k.off, k.on});
  }
}

void Animator::Start() {
  Bind();
}

bool Animator::SetBool(std::string_view name, bool value) {
  // Binds first, so that a value set before Start finds its parameter and is not wiped by a later
  // Bind.
  Bind();
  Parameter* p = FindParameter(name);
  if (!p) {
    engine().log().Warning("animator on " + object().Path() + ": no parameter " + Quoted(std::string(name)));
    return false;
  }
  p->value = value;
  return true;
}

// Being const, this and Blend cannot bind: before the first Bind, and for an unknown name, they
// answer false and 0.
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->value;
}

float Animator::Blend(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p ? p->blend : 0.0f;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  goals_[Index(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  goals_[Index(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // Weights last for one LateUpdate, which clears them just before it calls OnAnimatorIK; one set
  // earlier in the frame has no effect. Goal positions and rotations are kept from frame to frame.
  goals_[Index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[Index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKHintPosition(AvatarIKHint hint, Vec3 position) {
  hints_[Index(hint)].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
  hints_[Index(hint)].weight = std::clamp(weight, 0.0f, 1.0f);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  return goals_[Index(goal)].position;
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
  return goals_[Index(goal)].rotation;
}

void Animator::LateUpdate() {
  Bind();
  const float seconds = engine().time().deltaTime;
  // The share of a full blend to cover this frame: 0.02 s with blendSeconds 0.2 gives 0.1, so ten
  // frames from off to on. With blendSeconds 0 the step is 1 and the blend jumps at once.
  const float step = blendSeconds > 0 ? seconds / blendSeconds : 1.0f;
  for (Parameter& p : parameters_)
    p.blend = p.value ? std::min(1.0f, p.blend + step) : std::max(0.0f, p.blend - step);

  const auto bones = Bones();
  // Without this, last frame's IK rotations would be the starting point for this frame's and add
  // up.
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i]) bones[i]->localRotation = rest_[i];
  // Sets the whole rotation, not an offset from rest, so when several keys turn the same bone the
  // last in the list wins. The blend itself moves linearly and is eased only here, which lets it
  // reverse midway without a jump.
  for (const BoundKey& k : bound_)
    k.bone->localRotation = glm::normalize(glm::slerp(k.off, k.on, Smooth(parameters_[k.parameter].blend)));

  // Cleared before the receivers run, so an arm that no receiver asks for this frame keeps its
  // plain pose.
  for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0;
  for (Hint& h : hints_) h.weight = 0;
  for (const auto& b : object().behaviours())
    if (auto* receiver = dynamic_cast<AnimatorIkReceiver*>(b.get()); receiver && b->isActiveAndEnabled())
      receiver->OnAnimatorIK(0);

  const std::array<std::array<Transform*, 3>, 2> arms = {
      {{leftUpperArm, leftLowerArm, leftHand}, {rightUpperArm, rightLowerArm, rightHand}}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& [upper, lower, hand] = arms[i];
    // An arm with a bone missing is not solved, and the other arm still is.
    if (!upper || !lower || !hand) continue;
    const Goal& g = goals_[i];
    SolveTwoBoneIk(*upper, *lower, *hand, g.position, g.positionWeight, hints_[i].position, hints_[i].weight);
    // Comes after the solve, so the hand's rotation is blended from where the bent arm has left
    // it.
    if (g.rotationWeight > 0)
      hand->SetRotation(glm::normalize(glm::slerp(hand->rotation(), g.rotation, g.rotationWeight)));
  }
}

}  // namespace haul
