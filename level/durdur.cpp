/*
 * Compares the name of whatever is touched, solid or trigger, with one marker name and on a match
 * disables the takip beside it; nothing here enables it again.
 */
#include "level/durdur.h"

#include <haul/core/SceneObject.h>

#include "level/takip.h"

namespace {
constexpr const char* kStopMarker = "durdur";
}  // namespace

void durdur::StopFollowing() {
  if (auto* follower = object().GetComponent<takip>()) follower->SetEnabled(false);
}

void durdur::OnCollisionEnter(const haul::Collision& collision) {
  if (collision.name == kStopMarker) StopFollowing();
}

void durdur::OnTriggerEnter(const haul::Collider& other) {
  if (other.object().name() == kStopMarker) StopFollowing();
}
