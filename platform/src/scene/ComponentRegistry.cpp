/*
 * Keeps component entries by scene-file name and by C++ type, so a component can be created from
 * its name and a live one traced back to its fields. Add fills both maps and the other methods
 * only read them.
 */
#include "haul/scene/ComponentRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace haul {

const FieldInfo* ComponentRegistry::Entry::Find(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

void ComponentRegistry::Add(std::type_index type, Entry entry) {
  if (entries_.count(entry.name) != 0) {
    // Two classes under one scene-file name would make scenes ambiguous: a build error in spirit.
    std::fprintf(stderr, "component \"%s\" registered twice\n", entry.name.c_str());
    std::abort();
  }
  auto [it, inserted] = entries_.emplace(entry.name, std::move(entry));
  // This points into entries_, so an entry must stay in place once added.
  byType_[type] = &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const Behaviour& behaviour) const {
  // typeid gives the object's own class, so a subclass that is not registered itself is not found
  // under its base.
  auto it = byType_.find(std::type_index(typeid(behaviour)));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : entries_) out.push_back(name);
  return out;
}

// An unknown name gives null, which the caller has to check for.
std::unique_ptr<Behaviour> ComponentRegistry::Create(std::string_view name) const {
  const Entry* e = Find(name);
  if (!e) return nullptr;
  auto b = e->create();
  b->SetTypeName(e->name);
  return b;
}

// A copy of an unregistered type is left as it is, and so are fields without a remap function.
void ComponentRegistry::RemapReferences(Behaviour& copy, const ReferenceMap& map) const {
  const Entry* e = Find(copy);
  if (!e) return;
  for (const auto& f : e->fields)
    if (f.remap) f.remap(copy, map);
}

bool ComponentRegistry::HasReferences(const Behaviour& behaviour) const {
  const Entry* e = Find(behaviour);
  return e &&
         std::any_of(e->fields.begin(), e->fields.end(), [](const auto& f) { return f.remap != nullptr; });
}

// Each result pairs a field's name with whether its reference is set, hence the negated unset.
std::vector<ComponentRegistry::Reference> ComponentRegistry::References(const Behaviour& behaviour) const {
  std::vector<Reference> out;
  if (const Entry* e = Find(behaviour))
    for (const auto& f : e->fields)
      if (f.unset) out.push_back({f.name, !f.unset(behaviour)});
  return out;
}

}  // namespace haul
