#pragma once

#include <string>
#include <vector>

#include "haul/core/Math.h"

namespace haul {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vec3 point{0, 0, 0};   // metres, world
  Vec3 normal{0, 1, 0};  // world, pointing from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // metres, negative when the shapes overlap
};

// What a behaviour learns when its collider starts, keeps or stops touching another. The
// pointers are valid during the call only.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  RigidBody* rigidbody = nullptr;      // the other collider's body, null when it is fixed
  SceneObject* object = nullptr;       // the other collider's object
  std::string name;                    // that object's name
  std::vector<ContactPoint> contacts;  // empty on exit
  // m/s: this side's velocity minus the other's at the first contact point, before the step.
  Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace haul
