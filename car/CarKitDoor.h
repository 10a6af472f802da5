#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

// The way into the car kit and back out: a picture button (the screen picture on its own
// object) that opens another scene when it is pressed, by a touch beginning on it on a phone
// or the left mouse button going down over it elsewhere. With backKey the back key (Escape)
// opens it too, as a phone's back button leaves a screen.
class CarKitDoor : public haul::BehaviourOf<CarKitDoor> {
 public:
  std::string sceneName;  // the scene the button opens
  bool backKey = false;   // Escape presses it too

  static void Fields(haul::FieldTable<CarKitDoor>& t);
  void Update() override;
};
