#pragma once

namespace haul {

struct GuiStyle {
  int fontSize = 0;  // pixels; 0 is the font's own size
  bool bold = false;
};

// The look of the immediate-mode GUI's controls; behaviours change it during their GUI pass.
struct GuiSkin {
  GuiStyle box;
  GuiStyle button;
  GuiStyle label;
  GuiStyle textField;
};

}  // namespace haul
