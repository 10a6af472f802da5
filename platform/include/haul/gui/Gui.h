#pragma once

#include "haul/core/Math.h"
#include "haul/gui/GuiSkin.h"

namespace haul {

// The immediate-mode GUI state shared by every behaviour's GUI pass. Colours and the skin
// persist from pass to pass, as the behaviours that set them expect.
class Gui {
 public:
  GuiSkin skin;
  Color color{1, 1, 1, 1};
  Color backgroundColor{1, 1, 1, 1};
  Color contentColor{1, 1, 1, 1};

  void BeginPass(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
  }
  void EndPass() {}
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
};

}  // namespace haul
