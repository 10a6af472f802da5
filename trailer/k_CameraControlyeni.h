#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// The camera button: each tap that begins on its picture switches between the main camera,
// which follows the truck, and the camera looking from above. Coming back to the main camera
// moves it to 12 m behind and 5.5 m above its target for the rest of the level.
class k_CameraControlyeni : public haul::BehaviourOf<k_CameraControlyeni> {
 public:
  haul::SceneObject* cameramain = nullptr;  // carries the follow camera
  haul::SceneObject* camerayukari = nullptr;
  haul::ScreenPicture* guitexture_camera = nullptr;
  std::int32_t degertik = 0;  // 0: main camera, 1: from above

  static void Fields(haul::FieldTable<k_CameraControlyeni>& t);
  void Update() override;
};
