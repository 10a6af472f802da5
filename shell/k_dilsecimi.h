#pragma once

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/render/ScreenText.h>
#include <haul/scene/FieldTable.h>

// The language page the entry page's settings button opens: the English and the Turkish
// flag; either sets the language and goes on to the home page.
class k_dilsecimi : public haul::BehaviourOf<k_dilsecimi> {
 public:
  haul::Picture btnTexture_tr;
  haul::ScreenText* yazi = nullptr;  // the loading text after a choice
  haul::Picture btnTexture_eng;

  static void Fields(haul::FieldTable<k_dilsecimi>& t);

  void OnGUI() override;

 private:
  void Choose(std::string_view language);
};
