#include "levelcheck/References.h"

#include <array>
#include <string_view>

#include "levelcheck/SceneWalk.h"
#include "truck/k_WheelAlignment.h"

namespace haul::levelcheck {

namespace {

bool Always(const Behaviour&) {
  return true;
}

bool OnTheTruck(const Behaviour& b) {
  const auto* wheel = dynamic_cast<const k_WheelAlignment*>(&b);
  return wheel && !wheel->acoplado;
}

struct MayBeEmpty {
  std::string_view behaviour;
  std::string_view field;
  bool (*when)(const Behaviour&);
};

// References a level may leave empty, each for a reason the game keeps to.
constexpr std::array kMayBeEmpty = {
    // Connected when the trailer is hitched; a level starts unhitched.
    MayBeEmpty{"ConfigurableJoint", "connectedBody", Always},
    // Only the buttons that leave the level bring up an advertisement; the rest have none.
    MayBeEmpty{"k_BotonesResultado", "reklamgosterr", Always},
    // The trailer looks its manager up by the LevelManager tag when it starts, whatever the
    // scene says (the tag itself is checked with the rule names).
    MayBeEmpty{"k_Trailer", "levelManager", Always},
    // A truck's wheel spins by its own collider and has no trailer joint or coupling to follow.
    MayBeEmpty{"k_WheelAlignment", "CorrespondingColliderRotation", OnTheTruck},
    MayBeEmpty{"k_WheelAlignment", "cfgJoint", OnTheTruck},
    MayBeEmpty{"k_WheelAlignment", "engancheAcoplado", OnTheTruck},
};

bool Allowed(const Behaviour& b, std::string_view field) {
  for (const MayBeEmpty& m : kMayBeEmpty)
    if (m.behaviour == b.typeName() && m.field == field) return m.when(b);
  return false;
}

}  // namespace

void CheckReferences(const SceneRoots& roots, const ComponentRegistry& registry, LevelProblems& problems) {
  for (const SceneObject* o : AllObjects(roots))
    for (const auto& b : o->behaviours())
      for (const ComponentRegistry::Reference& r : registry.References(*b))
        if (!r.set && !Allowed(*b, r.field))
          problems.Add(*o, b->typeName() + "." + std::string(r.field) + " is not set");
}

}  // namespace haul::levelcheck
