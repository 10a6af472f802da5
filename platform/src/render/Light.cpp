/*
 * Lists a light's settings under their field names and takes its direction from its transform's
 * forward axis, so turning the object turns the light.
 */
#include "haul/render/Light.h"

#include "haul/core/Transform.h"

namespace haul {

void Light::Fields(FieldTable<Light>& t) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowDistance", &Light::shadowDistance);
}

Vec3 Light::direction() const {
  return transform().forward();
}

}  // namespace haul
