/*
 * Checks the object names, tag and behaviours that the game's rules look things up by. The level
 * manager is found first and handed to the other checks, which compare it with the manager their
 * own behaviours report to. Each check adds its problems to one shared list and carries on where
 * it can, so a single run shows as many faults as possible. Nothing in the scene is changed.
 */
#include "levelcheck/RuleNames.h"

#include "haul/scene/Quoted.h"
#include "level/LevelNames.h"
#include "level/finish.h"
#include "level/k_LevelManager.h"
#include "level/k_yeredustu.h"
#include "level/yasak.h"
#include "levelcheck/SceneWalk.h"
#include "truck/k_CamionManejo.h"

namespace haul::levelcheck {

namespace {

constexpr std::string_view kTruck = "Truck";
constexpr std::string_view kTrailer = "Acoplado";
constexpr std::string_view kLoad = "yuk";
constexpr std::string_view kManager = "LevelManager";  // the manager's root object and its tag

// The one root object of that name; none or several is a problem.
const SceneObject* OneRoot(const SceneRoots& roots, std::string_view name, const char* role,
                           LevelProblems& problems) {
  // Only root objects count: a "Truck" nested under another object is still reported as missing.
  const auto found = RootsNamed(roots, name);
  if (found.empty())
    problems.Add(std::string(name), std::string("missing: no root object of this name (") + role + ")");
  else if (found.size() > 1)
    problems.Add(std::string(name), std::to_string(found.size()) +
                                        " root objects of this name; the rules take one (" + role + ")");
  // With several of the name there is no telling which is meant, so callers get null and skip
  // their further checks.
  return found.size() == 1 ? found[0] : nullptr;
}

// A behaviour that tells a level manager must tell the scene's own.
void SameManager(const k_LevelManager* told, const k_LevelManager* manager, const Behaviour& b,
                 LevelProblems& problems) {
  // Either pointer may be null and then nothing is added: a missing manager is reported by
  // CheckManager, an unset field by CheckReferences.
  if (told && manager && told != manager)
    problems.Add(b.object(), b.typeName() + ".levelManager is not the LevelManager's own k_LevelManager");
}

// Returns the manager the other checks compare with, or null when there is no single root or it
// lacks the behaviour. A wrong tag or bad times are reported but still return it.
const k_LevelManager* CheckManager(const SceneRoots& roots, LevelProblems& problems) {
  const SceneObject* o = OneRoot(roots, kManager, "the level manager", problems);
  if (!o) return nullptr;
  if (o->tag() != kManager)
    problems.Add(
        *o, "tag is " + Quoted(o->tag()) + ", not \"LevelManager\": the trailer finds the manager by it");
  const k_LevelManager* m = o->GetComponent<k_LevelManager>();
  if (!m) {
    problems.Add(*o, "no k_LevelManager behaviour");
    return nullptr;
  }
  // The star times are compared only once the clock itself is valid. With time 60, star times of
  // 40 for three and 20 for two pass; 60 for three fails, as it must stay below the clock's start.
  if (m->time <= 0)
    problems.Add(*o, "k_LevelManager.time is " + std::to_string(m->time) + ": the clock must start above 0");
  else if (!(0 <= m->timeFor2Stars && m->timeFor2Stars <= m->timeFor3Stars && m->timeFor3Stars < m->time))
    problems.Add(*o,
                 "k_LevelManager star times must keep 0 <= timeFor2Stars <= timeFor3Stars < time, but are " +
                     std::to_string(m->timeFor2Stars) + ", " + std::to_string(m->timeFor3Stars) + " and " +
                     std::to_string(m->time));
  // Looks through the whole scene, not just the roots, so a manager nested in some other object is
  // found too.
  for (const k_LevelManager* other : ComponentsInScene<k_LevelManager>(roots))
    if (other != m) problems.Add(other->object(), "a second k_LevelManager; a level has one");
  return m;
}

void CheckTruck(const SceneRoots& roots, const k_LevelManager* manager, LevelProblems& problems) {
  const SceneObject* truck = OneRoot(roots, kTruck, "the truck the player drives", problems);
  if (!truck) return;
  if (const auto* drive = truck->GetComponent<k_CamionManejo>())
    SameManager(drive->levelManager, manager, *drive, problems);
  else
    problems.Add(*truck, "no k_CamionManejo behaviour: nothing drives the truck");
}

void CheckTrailer(const SceneRoots& roots, const k_LevelManager* manager, LevelProblems& problems) {
  const SceneObject* trailer = OneRoot(roots, kTrailer, "the trailer", problems);
  if (!trailer) return;
  bool part = false;
  // One part with a collider is enough; others of the same name may go without.
  for (const SceneObject* o : Named(*trailer, levelnames::kVehicle))
    part |= o->GetComponent<Collider>() != nullptr;
  if (!part)
    problems.Add(*trailer,
                 "nothing below it named \"BoxCollider\" with a collider: the goal answers to that part");
  const k_yeredustu* load = nullptr;
  // The first "yuk" that has the behaviour is taken, so plain objects of that name before it do no
  // harm.
  for (const SceneObject* o : Named(*trailer, kLoad))
    if (!load) load = o->GetComponent<k_yeredustu>();
  if (load)
    SameManager(load->levelManager, manager, *load, problems);
  else
    problems.Add(*trailer,
                 "no load named \"yuk\" with a k_yeredustu behaviour below it: a dropped load goes unseen");
}

void CheckGround(const SceneRoots& roots, LevelProblems& problems) {
  // A single solid one settles it; a trigger of that name does not count, as the load would not
  // land on it.
  for (const SceneObject* o : AllObjects(roots))
    if (o->name() == levelnames::kGround && ColliderOf(*o, false)) return;
  problems.Add(std::string(levelnames::kGround),
               "missing: no object of this name with a solid collider, where a dropped load lands");
}

// A level without zones passes. A zone lacking both behaviour and trigger gives two problems, so
// both can be mended at once.
void CheckZones(const SceneRoots& roots, const k_LevelManager* manager, LevelProblems& problems) {
  for (const SceneObject* o : AllObjects(roots)) {
    if (o->name() != levelnames::kForbiddenZone) continue;
    const auto* zone = o->GetComponent<yasak>();
    if (!zone) problems.Add(*o, "no yasak behaviour: a zone of this name forbids nothing");
    if (!ColliderOf(*o, true)) problems.Add(*o, "no trigger collider: the zone is never entered");
    if (zone) SameManager(zone->levelManager, manager, *zone, problems);
  }
}

// Goals that are switched off still need a trigger and the right manager, but do not count as the
// level's goal. Each active one after the first is reported, so three give two problems.
void CheckGoal(const SceneRoots& roots, const k_LevelManager* manager, LevelProblems& problems) {
  int active = 0;
  for (const finish* goal : ComponentsInScene<finish>(roots)) {
    const SceneObject& o = goal->object();
    if (!ColliderOf(o, true))
      problems.Add(o, "no trigger collider on the goal's object: the goal is never entered");
    SameManager(goal->levelManager, manager, *goal, problems);
    if (!o.activeInHierarchy() || !goal->enabled()) continue;
    if (++active > 1) problems.Add(o, "a second active goal (finish); a level has exactly one");
  }
  if (active == 0) problems.Add("finish", "missing: no active goal (finish behaviour) in the scene");
}

}  // namespace

// The manager check must come first, as its result feeds the others. When it returns null they
// still run and only the comparison of managers is skipped.
void CheckRuleNames(const SceneRoots& roots, LevelProblems& problems) {
  const k_LevelManager* manager = CheckManager(roots, problems);
  CheckTruck(roots, manager, problems);
  CheckTrailer(roots, manager, problems);
  CheckGround(roots, problems);
  CheckZones(roots, manager, problems);
  CheckGoal(roots, manager, problems);
}

}  // namespace haul::levelcheck
