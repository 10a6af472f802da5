#pragma once

#include <string_view>

#include <haul/core/Math.h>

// The two flag buttons both language pages offer, in GUI pixels (from the top left, y down),
// and the text that says a chosen language is on its way.
namespace languageflags {

struct Layout {
  haul::Rect english;
  haul::Rect turkish;  // the English one mirrored about the middle of the screen
};

// The screen's halves, thirds and twelfths are cut to whole pixels before the sizes are
// added, as the pages were laid out; the side of a flag follows the height alone.
Layout For(int screenWidth, int screenHeight);

// "LOADING..." in English, "YUKLENIYOR..." in Turkish (any language but "eng").
std::string_view LoadingText(std::string_view language);

}  // namespace languageflags
