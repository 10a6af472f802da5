#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/core/Transform.h>
#include <haul/physics/RaycastHit.h>
#include <haul/scene/FieldTable.h>

// A chase camera on the car's camera object: it hangs behind the car along the way the car
// is going (not the way it faces, so a slide shows), comes a little closer and widens its view
// as the speed rises, looks at a point `height` above the car and stops short of anything
// solid between that point and where it wants to be. A car at rest keeps the last direction.
//
// Layer masks have bit n for layer n (SceneObject::layer); -1 is every layer.
class carCamera : public haul::BehaviourOf<carCamera> {
 public:
  haul::Transform* target = nullptr;  // the car
  float height = 1;                   // metres above the car that the camera looks at
  float positionDamping = 3;
  float velocityDamping = 3;  // per second; 0 while the car stands
  float distance = 4;
  std::int32_t ignoreLayers = -1;  // the layers the camera sees through
  haul::RaycastHit hit;
  haul::Vec3 prevVelocity{0, 0, 0};     // m/s
  haul::Vec3 currentVelocity{0, 0, 0};  // m/s, level; a direction after each frame's placing
  std::int32_t raycastLayers = 0;       // the layers that stop the camera

  static void Fields(haul::FieldTable<carCamera>& t);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The field of view (degrees) and distance (metres) for a speed in m/s.
  static float FieldOfViewAt(float metresPerSecond);
  static float DistanceAt(float metresPerSecond);

 private:
  haul::Vec3 TargetVelocity() const;
};
