#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/render/WorldText.h>
#include <haul/scene/FieldTable.h>

// The slogan editor: the player types the slogan painted on the truck's back panel, sees how
// long it is, and saves it, at most 13 characters, for every level to come. Saving is its
// only way out, to the entry page.
class k_yaziyaz : public haul::BehaviourOf<k_yaziyaz> {
 public:
  // Characters, not bytes: "ŞOFÖR" is five, as the player counts them.
  static constexpr std::size_t kLongest = 13;

  std::string login = "Baba Yorgun";  // the slogan being edited
  haul::WorldText* pano = nullptr;    // the preview of the truck's back panel

  static void Fields(haul::FieldTable<k_yaziyaz>& t);

  void Start() override;
  void OnGUI() override;

 private:
  void Save();
};
