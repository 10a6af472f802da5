/*
 * Keeps a material's colours by name and loads a material from field data. The main colour has a
 * field of its own and the others sit in a map, a split that the colour methods hide from callers.
 * Loading returns an empty string on success and otherwise a message led by the key at fault.
 */
#include "haul/render/Material.h"

namespace haul {

void Material::SetColor(std::string_view colorName, Color c) {
  if (colorName == kMainColor) {
    color = c;
    return;
  }
  if (auto it = colors.find(colorName); it != colors.end()) {
    it->second = c;
  } else {
    colors.emplace(std::string(colorName), c);
  }
}

// An unknown name gives a default Color; HasColor tells that apart from a stored one.
Color Material::GetColor(std::string_view colorName) const {
  if (colorName == kMainColor) return color;
  if (auto it = colors.find(colorName); it != colors.end()) return it->second;
  return Color{};
}

bool Material::HasColor(std::string_view colorName) const {
  return colorName == kMainColor || colors.find(colorName) != colors.end();
}

// A tint of 0.5 changes nothing, as it is doubled: 0.8 with a tint of 0.25 gives 0.4. Nothing is
// clamped, so a bright tint can take a channel above 1.
Color Material::EffectiveColor() const {
  Color c = color;
  if (auto it = colors.find(kTintColor); it != colors.end()) {
    c.r *= 2 * it->second.r;
    c.g *= 2 * it->second.g;
    c.b *= 2 * it->second.b;
    c.a *= 2 * it->second.a;
  }
  return c;
}

std::string LoadMaterial(Material& m, const FieldValue& v, FieldLoadContext& ctx) {
  // The short form sets the colour and leaves the rest of `m` alone, while an object replaces the
  // whole material, with defaults for keys it omits.
  if (v.IsArray()) return FieldTraits<Color>::Load(m.color, v, ctx);
  if (!v.IsObject()) return "expected material (object or colour), got " + v.KindName();
  Material out;
  for (const auto& [key, value] : v.Members()) {
    std::string e;
    if (key == "name") {
      e = FieldTraits<std::string>::Load(out.name, value, ctx);
    } else if (key == "color") {
      e = FieldTraits<Color>::Load(out.color, value, ctx);
    } else if (key == "texture") {
      e = FieldTraits<Picture>::Load(out.texture, value, ctx);
    } else if (key == "tiling") {
      e = FieldTraits<Vec2>::Load(out.tiling, value, ctx);
    } else if (key == "offset") {
      e = FieldTraits<Vec2>::Load(out.offset, value, ctx);
    } else if (key == "unlit") {
      e = FieldTraits<bool>::Load(out.unlit, value, ctx);
    } else if (key == "colors") {
      if (!value.IsObject()) return "colors: expected an object of named colours, got " + value.KindName();
      for (const auto& [colorName, c] : value.Members()) {
        Color read;
        if (auto ce = FieldTraits<Color>::Load(read, c, ctx); !ce.empty())
          return "colors." + Escaped(colorName) + ": " + ce;
        // An entry here under the main colour's name sets out.color, so it and the "color" key
        // overwrite each other, the later one winning.
        out.SetColor(colorName, read);
      }
    } else {
      return "unknown material key " + Quoted(key) + " (name, color, texture, tiling, offset, unlit, colors)";
    }
    if (!e.empty()) return Escaped(key) + ": " + e;
  }
  m = std::move(out);
  return {};
}

}  // namespace haul
