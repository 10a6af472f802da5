#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "haul/scene/FieldTable.h"

namespace haul {

// Every component class a scene file may name, with its field table. Each subsystem adds
// its classes in one registration function; nothing registers itself.
class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<FieldRule> rules;
    const FieldInfo* Find(std::string_view field) const;
  };

  // T provides `static void Fields(haul::FieldTable<T>&)` beside its class.
  template <class T>
  void Register(std::string name) {
    FieldTable<T> table;
    T::Fields(table);
    Entry e;
    e.name = std::move(name);
    e.create = [] { return std::make_unique<T>(); };
    e.fields = std::move(table.fields());
    e.rules = std::move(table.rules());
    Add(std::type_index(typeid(T)), std::move(e));
  }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(const Behaviour& behaviour) const;
  std::vector<std::string> Names() const;

  // A new behaviour of that class, with its defaults, or null for an unknown name.
  std::unique_ptr<Behaviour> Create(std::string_view name) const;
  void RemapReferences(Behaviour& copy, const ReferenceMap& map) const;
  bool HasReferences(const Behaviour& behaviour) const;

  // Every reference field of a behaviour's class in the order of its field table, and
  // whether the behaviour's member points at something; empty for a class not registered.
  struct Reference {
    std::string_view field;
    bool set;
  };
  std::vector<Reference> References(const Behaviour& behaviour) const;

 private:
  void Add(std::type_index type, Entry entry);
  std::map<std::string, Entry, std::less<>> entries_;
  std::unordered_map<std::type_index, const Entry*> byType_;
};

}  // namespace haul
