/*
 * Ties each behaviour class to the name that scene files use for it. The strings are separate from
 * the class names, so renaming a class must leave its string alone or existing scenes stop
 * matching.
 */
#include "truck/TruckBehaviours.h"

#include "truck/k_CamionManejo.h"
#include "truck/k_PalancaCambios.h"
#include "truck/k_PedalAcelerador.h"
#include "truck/k_PedalFreno.h"
#include "truck/k_WheelAlignment.h"
#include "truck/t_kontrol.h"
#include "truck/t_kontrolmobile.h"

void RegisterTruckBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_PedalAcelerador>("k_PedalAcelerador");
  registry.Register<k_PedalFreno>("k_PedalFreno");
  registry.Register<k_PalancaCambios>("k_PalancaCambios");
  registry.Register<t_kontrolmobile>("t_kontrolmobile");
  registry.Register<t_kontrol>("t_kontrol");
  registry.Register<k_CamionManejo>("k_CamionManejo");
  registry.Register<k_WheelAlignment>("k_WheelAlignment");
}
