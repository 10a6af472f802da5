#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/core/SceneObject.h"
#include "haul/scene/FieldValue.h"
#include "haul/scene/Quoted.h"

namespace haul {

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

// One field of a behaviour as scene files name it: how to read it from a scene file and, for
// references, how to follow a copy of the scene objects it points into.
struct FieldInfo {
  std::string name;
  std::string type;  // a short type name for messages
  // Reads `value` into the field; returns an error text, or "" when the value was taken.
  std::function<std::string(Behaviour&, const FieldValue&, FieldLoadContext&)> load;
  std::function<void(Behaviour&, const ReferenceMap&)> remap;  // null unless a reference
  // References only: true while the member points at nothing. The loader binds references
  // without asking; tools that check a built scene ask which ones were left unset.
  std::function<bool(const Behaviour&)> unset;
  // Required fields only: true while the member holds nothing (no object, an empty list).
  std::function<bool(const Behaviour&)> empty;
};

// A rule over a whole behaviour, checked once its scene is built (overrides applied,
// references bound): for values that are only right together. Returns an error text, or ""
// when the behaviour keeps the rule; `field` is the field an error is reported on.
struct FieldRule {
  std::string field;
  std::function<std::string(const Behaviour&)> check;
};

// A number of the file as a float; an error text when it is not a finite float.
std::string ReadFloat(const FieldValue& v, float& out);

// How one C++ member type reads from a scene file. Specialised below for every type a field
// may have; references to behaviours are handled by the generic pointer case.
template <class M, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static constexpr const char* kType = "bool";
  static std::string Load(bool& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsBool()) return "expected bool, got " + v.KindName();
    m = v.AsBool();
    return {};
  }
};

template <>
struct FieldTraits<std::int32_t> {
  static constexpr const char* kType = "int";
  static std::string Load(std::int32_t& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsInteger()) return "expected int, got " + v.KindName();
    const auto n = v.AsInt64();
    if (v.IsUnsigned() && v.AsUint64() > std::numeric_limits<std::int32_t>::max())
      return "int out of 32-bit range";
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      return "int out of 32-bit range";
    m = static_cast<std::int32_t>(n);
    return {};
  }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kType = "float";
  static std::string Load(float& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsNumber()) return "expected float, got " + v.KindName();
    return ReadFloat(v, m);
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kType = "text";
  static std::string Load(std::string& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsString()) return "expected text, got " + v.KindName();
    m = v.AsString();
    return {};
  }
};

std::string LoadFloats(const FieldValue& v, float* out, std::size_t count, const char* type);

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* kType = "vec2";
  static std::string Load(Vec2& m, const FieldValue& v, FieldLoadContext&) {
    return LoadFloats(v, &m.x, 2, kType);
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* kType = "vec3";
  static std::string Load(Vec3& m, const FieldValue& v, FieldLoadContext&) {
    return LoadFloats(v, &m.x, 3, kType);
  }
};

template <>
struct FieldTraits<Color> {
  static constexpr const char* kType = "color";
  static std::string Load(Color& m, const FieldValue& v, FieldLoadContext&) {
    float c[4] = {m.r, m.g, m.b, 1.0f};
    if (v.IsArray() && v.size() == 3) {
      if (auto e = LoadFloats(v, c, 3, kType); !e.empty()) return e;
    } else if (auto e = LoadFloats(v, c, 4, kType); !e.empty()) {
      return e;
    }
    m = Color{c[0], c[1], c[2], c[3]};
    return {};
  }
};

template <>
struct FieldTraits<Rect> {
  static constexpr const char* kType = "rect";
  static std::string Load(Rect& m, const FieldValue& v, FieldLoadContext&) {
    float r[4];
    if (auto e = LoadFloats(v, r, 4, kType); !e.empty()) return e;
    m = Rect{r[0], r[1], r[2], r[3]};
    return {};
  }
};

template <>
struct FieldTraits<std::vector<float>> {
  static constexpr const char* kType = "float[]";
  static std::string Load(std::vector<float>& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsArray()) return "expected float[], got " + v.KindName();
    std::vector<float> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const FieldValue e = v[i];
      if (!e.IsNumber()) return "expected float[] of numbers, found " + e.KindName();
      float f = 0;
      if (auto error = ReadFloat(e, f); !error.empty()) return error;
      out.push_back(f);
    }
    m = std::move(out);
    return {};
  }
};

template <>
struct FieldTraits<std::vector<std::string>> {
  static constexpr const char* kType = "text[]";
  static std::string Load(std::vector<std::string>& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsArray()) return "expected text[], got " + v.KindName();
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].IsString()) return "entry " + std::to_string(i) + ": expected text, got " + v[i].KindName();
      out.push_back(v[i].AsString());
    }
    m = std::move(out);
    return {};
  }
};

// A list of points in a plane, each written [a, b]: a path over the ground as [x, z].
template <>
struct FieldTraits<std::vector<Vec2>> {
  static constexpr const char* kType = "vec2[]";
  static std::string Load(std::vector<Vec2>& m, const FieldValue& v, FieldLoadContext&) {
    if (!v.IsArray()) return "expected vec2[], got " + v.KindName();
    std::vector<Vec2> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      if (auto e = LoadFloats(v[i], &out[i].x, 2, "vec2"); !e.empty())
        return "point " + std::to_string(i) + ": " + e;
    m = std::move(out);
    return {};
  }
};

template <>
struct FieldTraits<Picture> {
  static constexpr const char* kType = "picture";
  static std::string Load(Picture& m, const FieldValue& v, FieldLoadContext& ctx) {
    if (v.IsNull()) {
      m = nullptr;
      return {};
    }
    if (!v.IsString()) return "expected picture name, got " + v.KindName();
    m = ctx.resources().LoadPicture(v.AsString());
    if (!m) ctx.Warn("no picture named " + Quoted(v.AsString()));
    return {};
  }
};

template <>
struct FieldTraits<AudioClip> {
  static constexpr const char* kType = "clip";
  static std::string Load(AudioClip& m, const FieldValue& v, FieldLoadContext& ctx) {
    if (v.IsNull()) {
      m = nullptr;
      return {};
    }
    if (!v.IsString()) return "expected clip name, got " + v.KindName();
    m = ctx.resources().LoadClip(v.AsString());
    if (!m) ctx.Warn("no sound clip named " + Quoted(v.AsString()));
    return {};
  }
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
      if (!m) return "object " + Quoted(o.Path()) + " has no component of the referenced kind";
    }
    return {};
  }
};

template <class P>
struct FieldTraits<P*, std::enable_if_t<std::is_same_v<P, SceneObject> || std::is_same_v<P, Transform> ||
                                        std::is_base_of_v<Behaviour, P>>> {
  static constexpr const char* kType = "reference";
  static std::string Load(P*& m, const FieldValue& v, FieldLoadContext& ctx) {
    if (v.IsNull()) {
      m = nullptr;
      return {};
    }
    if (!v.IsString()) return "expected reference path, got " + v.KindName();
    ctx.RequestReference(v.AsString(), [&m](SceneObject& o) { return ReferenceTraits<P>::Bind(m, o); });
    return {};
  }
  static void Remap(P*& m, const ReferenceMap& map) {
    if (!m) return;
    if (auto it = map.find(m); it != map.end()) m = static_cast<P*>(it->second);
  }
  static bool Unset(P* const& m) { return m == nullptr; }
};

// Lists of references, each entry a path as a single reference is written (null leaves that
// entry empty).
template <class P>
struct FieldTraits<std::vector<P*>,
                   std::enable_if_t<std::is_same_v<P, SceneObject> || std::is_same_v<P, Transform> ||
                                    std::is_base_of_v<Behaviour, P>>> {
  static constexpr const char* kType = "reference[]";
  static std::string Load(std::vector<P*>& m, const FieldValue& v, FieldLoadContext& ctx) {
    if (v.IsNull()) {
      m.clear();
      return {};
    }
    if (!v.IsArray()) return "expected a list of reference paths, got " + v.KindName();
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!v[i].IsNull() && !v[i].IsString())
        return "entry " + std::to_string(i) + ": expected reference path, got " + v[i].KindName();
    m.assign(v.size(), nullptr);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i].IsNull()) continue;
      ctx.RequestReference(v[i].AsString(), [&m, i](SceneObject& o) -> std::string {
        if (i >= m.size()) return {};
        if (auto e = ReferenceTraits<P>::Bind(m[i], o); !e.empty())
          return "entry " + std::to_string(i) + ": " + e;
        return {};
      });
    }
    return {};
  }
  static void Remap(std::vector<P*>& m, const ReferenceMap& map) {
    for (P*& p : m) FieldTraits<P*>::Remap(p, map);
  }
  // A list with nothing in it, or with an entry that points at nothing.
  static bool Unset(const std::vector<P*>& m) {
    return m.empty() || std::find(m.begin(), m.end(), nullptr) != m.end();
  }
};

template <>
struct FieldTraits<std::vector<AudioClip>> {
  static constexpr const char* kType = "clip[]";
  static std::string Load(std::vector<AudioClip>& m, const FieldValue& v, FieldLoadContext& ctx) {
    if (!v.IsArray()) return "expected a list of clip names, got " + v.KindName();
    std::vector<AudioClip> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      if (auto e = FieldTraits<AudioClip>::Load(out[i], v[i], ctx); !e.empty())
        return "entry " + std::to_string(i) + ": " + e;
    m = std::move(out);
    return {};
  }
};

template <class T, class Enable = void>
struct HasRemap : std::false_type {};
template <class T>
struct HasRemap<T, std::void_t<decltype(&FieldTraits<T>::Remap)>> : std::true_type {};

// What Required() means for a member type: a reference must name an object, a list must
// hold an entry.
template <class M>
struct EmptyTraits;
template <class P>
struct EmptyTraits<P*> {
  static bool Empty(P* const& m) { return m == nullptr; }
};
template <class E>
struct EmptyTraits<std::vector<E>> {
  static bool Empty(const std::vector<E>& m) { return m.empty(); }
};

// "-1 is out of range [0, 2]", with whole numbers written without a fraction.
std::string OutOfRange(double value, double min, double max);

// What Range() checks for a member type: the number, or every entry of a list of numbers.
template <class M>
struct RangeTraits;
template <>
struct RangeTraits<std::int32_t> {
  static std::string Check(std::int32_t m, double min, double max) {
    return m < min || m > max ? OutOfRange(m, min, max) : std::string();
  }
};
template <>
struct RangeTraits<float> {
  static std::string Check(float m, double min, double max) {
    return m < min || m > max ? OutOfRange(m, min, max) : std::string();
  }
};
template <>
struct RangeTraits<Vec3> {
  static std::string Check(Vec3 m, double min, double max) {
    for (int i = 0; i < 3; ++i)
      if (m[i] < min || m[i] > max) return "xyz"[i] + std::string(": ") + OutOfRange(m[i], min, max);
    return {};
  }
};
template <>
struct RangeTraits<std::vector<float>> {
  static std::string Check(const std::vector<float>& m, double min, double max) {
    for (std::size_t i = 0; i < m.size(); ++i)
      if (m[i] < min || m[i] > max) return "entry " + std::to_string(i) + ": " + OutOfRange(m[i], min, max);
    return {};
  }
};

template <>
struct RangeTraits<std::vector<Vec2>> {
  static std::string Check(const std::vector<Vec2>& m, double min, double max) {
    for (std::size_t i = 0; i < m.size(); ++i)
      for (int k = 0; k < 2; ++k)
        if (m[i][k] < min || m[i][k] > max)
          return "point " + std::to_string(i) + ": " + OutOfRange(m[i][k], min, max);
    return {};
  }
};

template <class T, class M>
class FieldSpec;

// The field table of one behaviour class: scene-file name, member, type. A field's default is
// the member's initial value, which a scene file that leaves the field out keeps. Field()
// returns the field just added, so that its limits follow it:
//   t.Field("pano", &k_CamionManejo::pano).Required()
//    .Field("CurrentGear", &k_CamionManejo::CurrentGear).Range(0, 100)
template <class T>
class FieldTable {
 public:
  template <class M>
  FieldSpec<T, M> Field(std::string name, M T::*member);

  // An enumeration written in scene files by the names given, or by its number.
  template <class E>
  FieldTable& Enum(std::string name, E T::*member, const std::vector<std::pair<std::string, int>>& names) {
    static_assert(std::is_enum_v<E>);
    FieldInfo f;
    f.name = std::move(name);
    f.type = "enum";
    f.load = [member, names](Behaviour& b, const FieldValue& v, FieldLoadContext&) -> std::string {
      if (v.IsInteger()) {
        const auto n = v.AsInt64();
        for (const auto& [label, value] : names)
          if (value == n) {
            static_cast<T&>(b).*member = static_cast<E>(value);
            return {};
          }
        return "no value " + std::to_string(n) + " in this enumeration";
      }
      if (!v.IsString()) return "expected enumeration name, got " + v.KindName();
      for (const auto& [label, value] : names)
        if (label == v.AsString()) {
          static_cast<T&>(b).*member = static_cast<E>(value);
          return {};
        }
      return "no value " + Quoted(v.AsString()) + " in this enumeration";
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // A rule the behaviour's fields must keep together once the scene is built (FieldRule).
  FieldTable& Rule(std::string field, std::function<std::string(const T&)> check) {
    rules_.push_back(FieldRule{std::move(field), [check = std::move(check)](const Behaviour& b) {
                                 return check(static_cast<const T&>(b));
                               }});
    return *this;
  }

  std::vector<FieldInfo>& fields() { return fields_; }
  std::vector<FieldRule>& rules() { return rules_; }

 private:
  std::vector<FieldInfo> fields_;
  std::vector<FieldRule> rules_;
};

// The field last added to a table, with the limits a scene file's value must keep.
template <class T, class M>
class FieldSpec {
 public:
  FieldSpec(FieldTable<T>& table, std::size_t index, M T::*member)
      : table_(table), index_(index), member_(member) {}

  // The scene must give the field something: a reference an object, a list an entry. Left
  // empty (never set, or set to null or []), the scene is refused.
  FieldSpec& Required() {
    M T::*member = member_;
    info().empty = [member](const Behaviour& b) {
      return EmptyTraits<M>::Empty(static_cast<const T&>(b).*member);
    };
    return *this;
  }

  // The values a scene file may give the field, both ends included; for a list, every entry.
  FieldSpec& Range(double min, double max) {
    M T::*member = member_;
    info().load = [load = std::move(info().load), member, min, max](Behaviour& b, const FieldValue& v,
                                                                    FieldLoadContext& ctx) -> std::string {
      if (auto e = load(b, v, ctx); !e.empty()) return e;
      return RangeTraits<M>::Check(static_cast<T&>(b).*member, min, max);
    };
    return *this;
  }

  template <class M2>
  FieldSpec<T, M2> Field(std::string name, M2 T::*member) {
    return table_.Field(std::move(name), member);
  }
  template <class E>
  FieldTable<T>& Enum(std::string name, E T::*member, const std::vector<std::pair<std::string, int>>& names) {
    return table_.Enum(std::move(name), member, names);
  }
  FieldTable<T>& Rule(std::string field, std::function<std::string(const T&)> check) {
    return table_.Rule(std::move(field), std::move(check));
  }

 private:
  FieldInfo& info() { return table_.fields()[index_]; }

  FieldTable<T>& table_;
  std::size_t index_;
  M T::*member_;
};

template <class T>
template <class M>
FieldSpec<T, M> FieldTable<T>::Field(std::string name, M T::*member) {
  using Traits = FieldTraits<M>;
  FieldInfo f;
  f.name = std::move(name);
  f.type = Traits::kType;
  f.load = [member](Behaviour& b, const FieldValue& v, FieldLoadContext& ctx) {
    return Traits::Load(static_cast<T&>(b).*member, v, ctx);
  };
  if constexpr (HasRemap<M>::value) {
    f.remap = [member](Behaviour& b, const ReferenceMap& map) {
      Traits::Remap(static_cast<T&>(b).*member, map);
    };
    f.unset = [member](const Behaviour& b) { return Traits::Unset(static_cast<const T&>(b).*member); };
  }
  fields_.push_back(std::move(f));
  return FieldSpec<T, M>(*this, fields_.size() - 1, member);
}

}  // namespace haul
