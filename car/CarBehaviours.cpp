/*
 * Ties each behaviour class of the car to the string a scene uses for it, so that a loader holding
 * this registry can create it by name.
 */
#include "car/CarBehaviours.h"

#include "car/CarColor.h"
#include "car/CarKitDoor.h"
#include "car/GearBox.h"
#include "car/cameracontrol.h"
#include "car/car.h"
#include "car/carCamera.h"
#include "car/collisionSound.h"
#include "car/fren.h"
#include "car/gaz.h"
#include "car/hands.h"
#include "car/help.h"
#include "car/skidMarks.h"
#include "car/steeringwheel.h"
#include "car/vites.h"

// Call this before loading a scene that uses these behaviours. The strings are separate from the
// class names: renaming a class must leave its string alone, or existing scenes no longer match.
void RegisterCarBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<steeringwheel>("steeringwheel");
  registry.Register<gaz>("gaz");
  registry.Register<fren>("fren");
  registry.Register<vites>("vites");
  registry.Register<car>("car");
  registry.Register<GearBox>("GearBox");
  registry.Register<collisionSound>("collisionSound");
  registry.Register<skidMarks>("skidMarks");
  registry.Register<hands>("hands");
  registry.Register<carCamera>("carCamera");
  registry.Register<cameracontrol>("cameracontrol");
  registry.Register<help>("help");
  registry.Register<CarColor>("CarColor");
  registry.Register<CarKitDoor>("CarKitDoor");
}
