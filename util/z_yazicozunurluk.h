#pragma once

#include <cstdint>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/scene/FieldTable.h>

// Sizes its object's screen text with the screen's width, every frame: 22 pixels on a screen
// 800 wide, in proportion elsewhere, so a message keeps its share of the width on any phone.
// The result label of a level ("ResultLabel") is also put centred at about 70 % of the
// height, just above the results panel's stars. The size is in the screen's own pixels: the
// text should have no reference height.
class z_yazicozunurluk : public haul::BehaviourOf<z_yazicozunurluk> {
 public:
  static constexpr const char* kResultLabel = "ResultLabel";

  static void Fields(haul::FieldTable<z_yazicozunurluk>&) {}

  // The font size for a screen that many pixels wide.
  static std::int32_t FontSize(int screenWidth);
  // Where the result label hangs on a screen that many pixels high, in normalised coordinates.
  static haul::Vec2 ResultLabelAnchor(int screenHeight);

  void Start() override;
  void Update() override;
};
