#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/render/ScreenText.h>
#include <haul/scene/FieldTable.h>

// The first-run language page: offers the English and the Turkish flag until the player has
// chosen once, and from then on passes straight on to the entry page, saying so in the
// language chosen.
class k_dilsecimiilk : public haul::BehaviourOf<k_dilsecimiilk> {
 public:
  haul::ScreenText* yazi = nullptr;     // shown with the flags; the loading text after a choice
  haul::ScreenText* yazieng = nullptr;  // shown while passing on, in English
  haul::ScreenText* yazitr = nullptr;   // shown while passing on, in Turkish
  haul::Picture btnTexture_eng;
  haul::Picture btnTexture_tr;

  static void Fields(haul::FieldTable<k_dilsecimiilk>& t);

  void OnGUI() override;

 private:
  void Choose(std::string_view language);
};
