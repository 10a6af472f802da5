#pragma once

#include <cstdint>
#include <optional>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/scene/FieldTable.h>

// A slot of the level selection's grid, not a level: seven columns by three rows of level
// buttons numbered row by row from the top left, the page-turn arrow, and under every button
// slot a stars strip slot. Scene files name the slots ("l1", "lsonraki", "y1") or give
// their numbers.
enum class level : std::int32_t {
  l1 = 0,
  l2,
  l3,
  l4,
  l5,
  l6,
  l7,
  l8,
  l9,
  l10,
  l11,
  l12,
  l13,
  l14,
  l15,
  l16,
  l17,
  l18,
  l19,
  l20,
  l21,
  l22,
  l23,
  lsonraki = 23,
  y1 = 24,
  y2,
  y3,
  y4,
  y5,
  y6,
  y7,
  y8,
  y9,
  y10,
  y11,
  y12,
  y13,
  y14,
  y15,
  y16,
  y17,
  y18,
  y19,
  y20,
  y21,
  y22,
  y23,
};

// The rectangle (pixels from the picture's anchor, y up) the grid gives a slot on a screen
// of W x H pixels; none for the slots the grid leaves to the scene (l21 to l23, y22, y23).
std::optional<haul::Rect> MenuSlotRect(level slot, float W, float H);

// Sizes and places the screen picture beside it by its grid slot, every frame, from the
// screen size of that frame, so the grid fills the same share of any screen and follows a
// turn of the phone at once. Where the grid lies on the screen is the picture's anchor.
class z_mainmenu_dizayn : public haul::BehaviourOf<z_mainmenu_dizayn> {
 public:
  level tipoBoton = level::l1;

  static void Fields(haul::FieldTable<z_mainmenu_dizayn>& t);

  void Awake() override;
  void Update() override;
};
