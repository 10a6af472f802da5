#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "haul/core/Math.h"

namespace haul {

// An SVG picture's own size, read from its root element's width and height. Drawing the whole
// picture only to learn its size costs as much as drawing it: a tenth of a second for a
// backdrop the size of the screen.
class SvgSize {
 public:
  // The size in whole pixels, as the drawing library makes the picture, when the root element
  // gives both as plain numbers or pixels; nothing when it gives another unit, none or no root.
  static std::optional<Vec2> Read(const std::filesystem::path& file);
  // The same from the file's first bytes.
  static std::optional<Vec2> FromText(std::string_view text);
};

}  // namespace haul
