#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/core/Transform.h"
#include "haul/scene/FieldTable.h"

namespace haul {

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };
enum class AvatarIKHint { LeftElbow = 0, RightElbow = 1 };

// One bone of the rig that a boolean parameter of the animator moves between two poses: its
// local rotation is `off` while the parameter is false and `on` while it is true, blended on
// the way. In scene files {"parameter": "rightOpen", "bone": "RightHand/Index",
// "off": [x, y, z], "on": [x, y, z]}, the rotations in Euler degrees as object rotations are
// written and the bone a path of names below the animator's object.
struct AnimatorPoseKey {
  std::string parameter;
  std::string bone;
  Quat off{1, 0, 0, 0};
  Quat on{1, 0, 0, 0};
};

std::string LoadAnimatorPoseKeys(std::vector<AnimatorPoseKey>& keys, const FieldValue& v);

template <>
struct FieldTraits<std::vector<AnimatorPoseKey>> {
  static constexpr const char* kType = "poseKey[]";
  static std::string Load(std::vector<AnimatorPoseKey>& m, const FieldValue& v, FieldLoadContext&) {
    return LoadAnimatorPoseKeys(m, v);
  }
};

// A behaviour on the animator's object that places the arms' inverse-kinematics goals: the
// animator calls it once a frame, after the pose and before solving (Animator::SetIK...).
class AnimatorIkReceiver {
 public:
  virtual void OnAnimatorIK(int layerIndex) = 0;

 protected:
  ~AnimatorIkReceiver() = default;
};

// Poses an arm rig once a frame, after every Update: the bones' rest pose (as the scene set
// them when the animator started), the pose keys of its boolean parameters (each blends to
// its new value over blendSeconds of game time, so a hand opens or closes smoothly, and
// stands still while the game is paused), then the inverse-kinematics pass: the behaviours
// on its object that are AnimatorIkReceivers set goals for the hands and hints for the
// elbows, and each arm is turned to reach its goal (SolveTwoBoneIk), its hand turned to the
// goal's rotation, each by its weight. Weights go back to 0 before every pass, so an arm
// nobody places keeps its pose.
class Animator : public BehaviourOf<Animator> {
 public:
  // The rig: each arm's upper arm (turning at the shoulder), forearm (at the elbow) and hand
  // (at the wrist), each below the one before.
  Transform* leftUpperArm = nullptr;
  Transform* leftLowerArm = nullptr;
  Transform* leftHand = nullptr;
  Transform* rightUpperArm = nullptr;
  Transform* rightLowerArm = nullptr;
  Transform* rightHand = nullptr;
  std::vector<std::string> parameters;  // the boolean parameters, false at the start
  std::vector<AnimatorPoseKey> poses;
  float blendSeconds = 0.15f;  // seconds from one pose of a parameter to the other

  Animator() = default;
  // A copy (Instantiate) binds its own bones when it first runs.
  Animator(const Animator& other);

  static void Fields(FieldTable<Animator>& t);

  void Start() override;
  void LateUpdate() override;

  // False, with a log line, when there is no parameter of that name.
  bool SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // How far the parameter's poses have come from false (0) to true (1).
  float Blend(std::string_view name) const;

  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  void SetIKRotation(AvatarIKGoal goal, Quat rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKHintPosition(AvatarIKHint hint, Vec3 position);
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const;
  Quat GetIKRotation(AvatarIKGoal goal) const;

 private:
  struct Parameter {
    std::string name;
    bool value = false;
    float blend = 0;
  };
  struct Goal {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct Hint {
    Vec3 position{0, 0, 0};
    float weight = 0;
  };
  struct BoundKey {
    Transform* bone;
    std::size_t parameter;
    Quat off, on;
  };

  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;
  std::array<Transform*, 6> Bones() const;
  void Bind();

  std::vector<Parameter> parameters_;
  std::vector<BoundKey> bound_;
  std::array<Quat, 6> rest_{};
  std::array<Goal, 2> goals_{};
  std::array<Hint, 2> hints_{};
  bool boundOnce_ = false;  // parameters and pose keys are looked up once, at the first use
};

}  // namespace haul
