/*
 * Sums frame times and destroys the object in the first frame where the sum reaches destroyTime.
 */
#include "util/destroyAfter.h"

#include <haul/core/Engine.h>

void destroyAfter::Fields(haul::FieldTable<destroyAfter>& t) {
  t.Field("destroyTime", &destroyAfter::destroyTime).Field("timer", &destroyAfter::timer);
}

void destroyAfter::Update() {
  timer += engine().time().deltaTime;
  if (destroyTime <= timer) engine().Destroy(&object());
}
