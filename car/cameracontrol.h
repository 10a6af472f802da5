#pragma once

#include <cstdint>
#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/core/SceneObject.h>
#include <haul/render/Camera.h>
#include <haul/render/ScreenPicture.h>
#include <haul/scene/FieldTable.h>

// Switches the car's cameras, one at a time, each with its audio listener: a touch beginning
// on the switch button goes round all of them; on a desktop the C key goes on to the next and
// back to the second after the last. The driver's hands show only from the second camera (the
// cabin's).
class cameracontrol : public haul::BehaviourOf<cameracontrol> {
 public:
  std::vector<haul::Camera*> cam;      // each with an AudioListener on its object
  std::int32_t ix = 0;                 // the camera in use
  haul::SceneObject* hands = nullptr;  // the driver's hands
  std::int32_t forward = 0;
  haul::ScreenPicture* guitexture_pause = nullptr;  // the switch button's picture

  static void Fields(haul::FieldTable<cameracontrol>& t);

  void Update() override;
  // The desktop's switch: C goes on to the next camera, after the last to the second.
  void CameraSwitch();

 private:
  void Switch(std::int32_t wrapTo);
  void Enable(std::int32_t index, bool enabled);
};
