/*
 * Recomputes size and anchor from the current screen every frame, so a change of resolution shows
 * at the next Update.
 */
#include "util/z_yazicozunurluk.h"

#include <cmath>
#include <string>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/render/ScreenText.h>

std::int32_t z_yazicozunurluk::FontSize(int screenWidth) {
  // A width of 1280 gives 35.2, cut to 35.
  return static_cast<std::int32_t>(std::trunc(static_cast<float>(screenWidth) / 800.0f * 22.0f));
}

haul::Vec2 z_yazicozunurluk::ResultLabelAnchor(int screenHeight) {
  const auto h = static_cast<float>(screenHeight);
  // The height cancels out, leaving about 0.699 for any screen; a height of zero would divide by
  // zero, which Update's check prevents.
  return haul::Vec2(0.5f, h / 1.43f / h);
}

void z_yazicozunurluk::Start() {
  if (!object().GetComponent<haul::ScreenText>())
    engine().log().Warning("z_yazicozunurluk on \"" + object().Path() +
                           "\": there is no screen text on its object to size");
}

void z_yazicozunurluk::Update() {
  auto* text = object().GetComponent<haul::ScreenText>();
  if (!text) return;
  const int width = engine().screenWidth(), height = engine().screenHeight();
  if (width <= 0 || height <= 0) return;
  text->fontSize = FontSize(width);
  if (object().name() == kResultLabel) text->anchor = ResultLabelAnchor(height);
}
