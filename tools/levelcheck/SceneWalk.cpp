/*
 * Flattens a built scene into lists of plain pointers. One recursive, depth-first walk feeds both
 * the whole-scene list and the search below a single object. The scene keeps ownership, so a
 * result is good only while its objects live.
 */
#include "levelcheck/SceneWalk.h"

namespace haul::levelcheck {

namespace {

void Collect(const SceneObject& o, std::vector<const SceneObject*>& out) {
  out.push_back(&o);
  for (const auto& c : o.children()) Collect(*c, out);
}

}  // namespace

std::vector<const SceneObject*> AllObjects(const SceneRoots& roots) {
  std::vector<const SceneObject*> out;
  for (const auto& r : roots) Collect(*r, out);
  return out;
}

std::vector<const SceneObject*> RootsNamed(const SceneRoots& roots, std::string_view name) {
  std::vector<const SceneObject*> out;
  // Compares the roots alone; unlike Named, this does not find a match deeper down.
  for (const auto& r : roots)
    if (r->name() == name) out.push_back(r.get());
  return out;
}

std::vector<const SceneObject*> Named(const SceneObject& root, std::string_view name) {
  std::vector<const SceneObject*> all, out;
  Collect(root, all);
  for (const SceneObject* o : all)
    if (o->name() == name) out.push_back(o);
  return out;
}

const Collider* ColliderOf(const SceneObject& o, bool trigger) {
  for (const Collider* c : o.GetComponents<Collider>())
    if (c->isTrigger == trigger) return c;
  return nullptr;
}

}  // namespace haul::levelcheck
