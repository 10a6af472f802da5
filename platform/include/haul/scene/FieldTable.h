#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/core/SceneObject.h"

namespace haul {

using ReferenceMap = std::unordered_map<const void*, void*>;

// What a field loader may ask of the scene being built.
class FieldLoadContext {
 public:
  virtual ~FieldLoadContext() = default;
  virtual Resources& resources() = 0;
  virtual void Warn(const std::string& what) = 0;
  // Asks for the object at `path` once the whole scene is built. `bind` gets it and returns
  // an error text, or "" when it could take it.
  virtual void RequestReference(std::string path, std::function<std::string(SceneObject&)> bind) = 0;
};

// One field of a behaviour as scene files name it: how to read it from JSON, how to show its
// value, and, for references, how to follow a copy of the scene objects it points into.
struct FieldInfo {
  std::string name;
  std::string type;  // a short type name for messages and descriptions
  // Reads `value` into the field; returns an error text, or "" when the value was taken.
  std::function<std::string(Behaviour&, const nlohmann::json&, FieldLoadContext&)> load;
  std::function<nlohmann::json(const Behaviour&)> save;
  std::function<void(Behaviour&, const ReferenceMap&)> remap;  // null unless a reference
};

std::string JsonKind(const nlohmann::json& value);

// How one C++ member type reads from a scene file. Specialised below for every type a field
// may have; references to behaviours are handled by the generic pointer case.
template <class M, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static constexpr const char* kType = "bool";
  static std::string Load(bool& m, const nlohmann::json& v, FieldLoadContext&) {
    if (!v.is_boolean()) return "expected bool, got " + JsonKind(v);
    m = v.get<bool>();
    return {};
  }
  static nlohmann::json Save(const bool& m) { return m; }
};

template <>
struct FieldTraits<std::int32_t> {
  static constexpr const char* kType = "int";
  static std::string Load(std::int32_t& m, const nlohmann::json& v, FieldLoadContext&) {
    if (!v.is_number_integer()) return "expected int, got " + JsonKind(v);
    const auto n = v.get<std::int64_t>();
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
      return "int out of 32-bit range";
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      return "int out of 32-bit range";
    m = static_cast<std::int32_t>(n);
    return {};
  }
  static nlohmann::json Save(const std::int32_t& m) { return m; }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kType = "float";
  static std::string Load(float& m, const nlohmann::json& v, FieldLoadContext&) {
    if (!v.is_number()) return "expected float, got " + JsonKind(v);
    m = v.get<float>();
    return {};
  }
  static nlohmann::json Save(const float& m) { return m; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kType = "text";
  static std::string Load(std::string& m, const nlohmann::json& v, FieldLoadContext&) {
    if (!v.is_string()) return "expected text, got " + JsonKind(v);
    m = v.get<std::string>();
    return {};
  }
  static nlohmann::json Save(const std::string& m) { return m; }
};

std::string LoadFloats(const nlohmann::json& v, float* out, std::size_t count, const char* type);

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* kType = "vec2";
  static std::string Load(Vec2& m, const nlohmann::json& v, FieldLoadContext&) {
    return LoadFloats(v, &m.x, 2, kType);
  }
  static nlohmann::json Save(const Vec2& m) { return {m.x, m.y}; }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* kType = "vec3";
  static std::string Load(Vec3& m, const nlohmann::json& v, FieldLoadContext&) {
    return LoadFloats(v, &m.x, 3, kType);
  }
  static nlohmann::json Save(const Vec3& m) { return {m.x, m.y, m.z}; }
};

template <>
struct FieldTraits<Color> {
  static constexpr const char* kType = "color";
  static std::string Load(Color& m, const nlohmann::json& v, FieldLoadContext&) {
    float c[4] = {m.r, m.g, m.b, 1.0f};
    if (v.is_array() && v.size() == 3) {
      if (auto e = LoadFloats(v, c, 3, kType); !e.empty()) return e;
    } else if (auto e = LoadFloats(v, c, 4, kType); !e.empty()) {
      return e;
    }
    m = Color{c[0], c[1], c[2], c[3]};
    return {};
  }
  static nlohmann::json Save(const Color& m) { return {m.r, m.g, m.b, m.a}; }
};

template <>
struct FieldTraits<Rect> {
  static constexpr const char* kType = "rect";
  static std::string Load(Rect& m, const nlohmann::json& v, FieldLoadContext&) {
    float r[4];
    if (auto e = LoadFloats(v, r, 4, kType); !e.empty()) return e;
    m = Rect{r[0], r[1], r[2], r[3]};
    return {};
  }
  static nlohmann::json Save(const Rect& m) { return {m.x, m.y, m.width, m.height}; }
};

template <>
struct FieldTraits<std::vector<float>> {
  static constexpr const char* kType = "float[]";
  static std::string Load(std::vector<float>& m, const nlohmann::json& v, FieldLoadContext&) {
    if (!v.is_array()) return "expected float[], got " + JsonKind(v);
    std::vector<float> out;
    for (const auto& e : v) {
      if (!e.is_number()) return "expected float[] of numbers, found " + JsonKind(e);
      out.push_back(e.get<float>());
    }
    m = std::move(out);
    return {};
  }
  static nlohmann::json Save(const std::vector<float>& m) { return m; }
};

template <>
struct FieldTraits<Picture> {
  static constexpr const char* kType = "picture";
  static std::string Load(Picture& m, const nlohmann::json& v, FieldLoadContext& ctx) {
    if (v.is_null()) {
      m = nullptr;
      return {};
    }
    if (!v.is_string()) return "expected picture name, got " + JsonKind(v);
    m = ctx.resources().LoadPicture(v.get<std::string>());
    if (!m) ctx.Warn("no picture named \"" + v.get<std::string>() + "\"");
    return {};
  }
  static nlohmann::json Save(const Picture& m) { return m ? nlohmann::json(m->name) : nlohmann::json(); }
};

template <>
struct FieldTraits<AudioClip> {
  static constexpr const char* kType = "clip";
  static std::string Load(AudioClip& m, const nlohmann::json& v, FieldLoadContext& ctx) {
    if (v.is_null()) {
      m = nullptr;
      return {};
    }
    if (!v.is_string()) return "expected clip name, got " + JsonKind(v);
    m = ctx.resources().LoadClip(v.get<std::string>());
    if (!m) ctx.Warn("no sound clip named \"" + v.get<std::string>() + "\"");
    return {};
  }
  static nlohmann::json Save(const AudioClip& m) { return m ? nlohmann::json(m->name) : nlohmann::json(); }
};

// References: to a scene object, to its transform, or to a behaviour of a given class on it.
template <class P>
struct ReferenceTraits {
  static std::string Bind(P*& m, SceneObject& o) {
    if constexpr (std::is_same_v<P, SceneObject>) {
      m = &o;
    } else if constexpr (std::is_same_v<P, Transform>) {
      m = &o.transform();
    } else {
      m = o.GetComponent<P>();
      if (!m) return "object \"" + o.Path() + "\" has no component of the referenced kind";
    }
    return {};
  }
  static nlohmann::json Save(P* const& m) {
    if (!m) return nullptr;
    if constexpr (std::is_same_v<P, SceneObject>) {
      return m->Path();
    } else {
      return m->object().Path();
    }
  }
};

template <class P>
struct FieldTraits<P*, std::enable_if_t<std::is_same_v<P, SceneObject> || std::is_same_v<P, Transform> ||
                                        std::is_base_of_v<Behaviour, P>>> {
  static constexpr const char* kType = "reference";
  static std::string Load(P*& m, const nlohmann::json& v, FieldLoadContext& ctx) {
    if (v.is_null()) {
      m = nullptr;
      return {};
    }
    if (!v.is_string()) return "expected reference path, got " + JsonKind(v);
    ctx.RequestReference(v.get<std::string>(),
                         [&m](SceneObject& o) { return ReferenceTraits<P>::Bind(m, o); });
    return {};
  }
  static nlohmann::json Save(P* const& m) { return ReferenceTraits<P>::Save(m); }
  static void Remap(P*& m, const ReferenceMap& map) {
    if (!m) return;
    if (auto it = map.find(m); it != map.end()) m = static_cast<P*>(it->second);
  }
};

template <class T, class Enable = void>
struct HasRemap : std::false_type {};
template <class T>
struct HasRemap<T, std::void_t<decltype(&FieldTraits<T>::Remap)>> : std::true_type {};

// The field table of one behaviour class: scene-file name, member, type. A field's default is
// the member's initial value, which Describe reads off a fresh instance.
template <class T>
class FieldTable {
 public:
  template <class M>
  FieldTable& Field(std::string name, M T::*member) {
    using Traits = FieldTraits<M>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Traits::kType;
    f.load = [member](Behaviour& b, const nlohmann::json& v, FieldLoadContext& ctx) {
      return Traits::Load(static_cast<T&>(b).*member, v, ctx);
    };
    f.save = [member](const Behaviour& b) { return Traits::Save(static_cast<const T&>(b).*member); };
    if constexpr (HasRemap<M>::value)
      f.remap = [member](Behaviour& b, const ReferenceMap& map) {
        Traits::Remap(static_cast<T&>(b).*member, map);
      };
    fields_.push_back(std::move(f));
    return *this;
  }

  // An enumeration written in scene files by the names given, or by its number.
  template <class E>
  FieldTable& Enum(std::string name, E T::*member, const std::vector<std::pair<std::string, int>>& names) {
    static_assert(std::is_enum_v<E>);
    FieldInfo f;
    f.name = std::move(name);
    f.type = "enum";
    f.load = [member, names](Behaviour& b, const nlohmann::json& v, FieldLoadContext&) -> std::string {
      if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        for (const auto& [label, value] : names)
          if (value == n) {
            static_cast<T&>(b).*member = static_cast<E>(value);
            return {};
          }
        return "no value " + std::to_string(n) + " in this enumeration";
      }
      if (!v.is_string()) return "expected enumeration name, got " + JsonKind(v);
      for (const auto& [label, value] : names)
        if (label == v.get<std::string>()) {
          static_cast<T&>(b).*member = static_cast<E>(value);
          return {};
        }
      return "no value \"" + v.get<std::string>() + "\" in this enumeration";
    };
    f.save = [member, names](const Behaviour& b) -> nlohmann::json {
      const int value = static_cast<int>(static_cast<const T&>(b).*member);
      for (const auto& [label, n] : names)
        if (n == value) return label;
      return value;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  std::vector<FieldInfo>& fields() { return fields_; }

 private:
  std::vector<FieldInfo> fields_;
};

}  // namespace haul
