#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/scene/FieldTable.h"

namespace haul {

// How a surface looks: a main colour, an optional picture, further named colours and whether
// the sun lights it. "_Color" names the main colour; "_TintColor" is the tint of
// particle-like materials, which counts twice as the old particle shaders did (grey 0.5 shows
// the picture as it is). A material is see-through when the alpha it ends up with is below 1.
//
// In scene files a material is {"name": "Paint", "color": [r,g,b,a], "texture": "PictureName",
// "colors": {"_TintColor": [r,g,b,a]}, "unlit": true, "tiling": [u,v], "offset": [u,v]}; every
// key may be left out, and a bare colour [r,g,b(,a)] stands for {"color": ...}.
struct Material {
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kTintColor = "_TintColor";

  std::string name;  // for people and for code that finds a material among a renderer's slots
  Color color{1, 1, 1, 1};
  Picture texture;                                   // empty: plain colour
  Vec2 tiling{1, 1};                                 // picture repeats across the mesh's texture coordinates
  Vec2 offset{0, 0};                                 // added after tiling: 1 shifts by a whole picture
  bool unlit = false;                                // true: shown at its colour, no sun, no shade
  std::map<std::string, Color, std::less<>> colors;  // named colours other than "_Color"

  void SetColor(std::string_view colorName, Color c);
  // The named colour; white when the material has none of that name.
  Color GetColor(std::string_view colorName) const;
  bool HasColor(std::string_view colorName) const;

  // The colour the surface is drawn with: the main colour, times twice the tint if any.
  Color EffectiveColor() const;
  bool transparent() const { return EffectiveColor().a < 1.0f; }

  // How the material shows itself in texts and logs: its name, then its kind, as in
  // "Paint (Material)"; " (Material)" alone for one without a name.
  static constexpr std::string_view kKindSuffix = " (Material)";
  std::string DisplayText() const { return name + std::string(kKindSuffix); }

  friend bool operator==(const Material&, const Material&) = default;
};

std::string LoadMaterial(Material& m, const FieldValue& v, FieldLoadContext& ctx);

template <>
struct FieldTraits<Material> {
  static constexpr const char* kType = "material";
  static std::string Load(Material& m, const FieldValue& v, FieldLoadContext& ctx) {
    return LoadMaterial(m, v, ctx);
  }
};

template <>
struct FieldTraits<std::vector<Material>> {
  static constexpr const char* kType = "material[]";
  static std::string Load(std::vector<Material>& m, const FieldValue& v, FieldLoadContext& ctx) {
    if (!v.IsArray()) return "expected material[], got " + v.KindName();
    std::vector<Material> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      if (auto e = LoadMaterial(out[i], v[i], ctx); !e.empty())
        return "material " + std::to_string(i) + ": " + e;
    m = std::move(out);
    return {};
  }
};

}  // namespace haul
