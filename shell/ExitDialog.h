#pragma once

#include <string_view>

#include <haul/core/Resources.h>
#include <haul/gui/Gui.h>

// The "are you sure" dialog of the menu screens, in the middle of the screen. Its box is
// drawn four times over, which makes a see-through panel solid; a picture under the box and
// under each answer keeps the dialog readable when a screen has made the panels invisible.
namespace exitdialog {

struct Texts {
  std::string_view question;
  std::string_view yes;
  std::string_view no;
};

// The texts in English ("eng") or Turkish (any other language). The entry page's buttons
// ask the Turkish question on one line.
Texts For(std::string_view language, bool oneLineQuestion);

enum class Answer { None, Yes, No };

struct Artwork {
  haul::Picture panel;
  haul::Picture button;
  // Loads the dialog's pictures; missing ones leave the dialog without them.
  static Artwork Load(const haul::Resources& resources);
};

// Draws the dialog with its box's left edge at `boxX` (the screens place it a little
// differently) and says which answer, if any, was pressed in this pass. The GUI colour is
// white before and after.
Answer Draw(haul::Gui& gui, int screenWidth, int screenHeight, float boxX, const Texts& texts,
            const Artwork& artwork);

}  // namespace exitdialog
