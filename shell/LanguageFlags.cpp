/*
 * Places the two language flags from the screen size and picks the loading text.
 */
#include "shell/LanguageFlags.h"

#include "shell/PrefKeys.h"

namespace languageflags {

Layout For(int W, int H) {
  const auto i = [](int v) { return static_cast<float>(v); };
  const float side = static_cast<float>(H) / 2.5f;
  const float englishX = i(W / 2 - W / 3);
  const float y = i(H / 2 - H / 12);
  // On 1280 by 720 the English flag spans 214 to 502, 138 short of the middle, so this one starts
  // at 778.
  const float turkishX = i(W / 2) + (i(W / 2) - (englishX + side));
  return {haul::Rect{englishX, y, side, side}, haul::Rect{turkishX, y, side, side}};
}

std::string_view LoadingText(std::string_view language) {
  return prefkeys::IsEnglish(language) ? "LOADING..." : "YUKLENIYOR...";
}

}  // namespace languageflags
