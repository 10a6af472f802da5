/*
 * Ties each of the environment's ambient, sky, ground and fog settings to a text name in the given
 * table, so they can be reached by name.
 */
#include "haul/render/Environment.h"

namespace haul {

void Environment::Fields(FieldTable<Environment>& t) {
  t.Field("ambientColor", &Environment::ambientColor)
      .Field("skyTopColor", &Environment::skyTopColor)
      .Field("skyHorizonColor", &Environment::skyHorizonColor)
      .Field("groundColor", &Environment::groundColor)
      .Field("fog", &Environment::fog)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogStart", &Environment::fogStart)
      .Field("fogEnd", &Environment::fogEnd);
}

}  // namespace haul
