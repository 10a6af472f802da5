#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/scene/FieldTable.h>

#include "shell/ShellLinks.h"

// The home page, all GUI buttons: play, the privacy policy, the maker's other games, and an
// exit that first invites the player to try another of the maker's games (either answer
// leaves). The page is English only and makes the game English when it starts.
class z_anasayfa : public haul::BehaviourOf<z_anasayfa> {
 public:
  std::string hangidil = "eng";  // the language read when the page started
  std::string oyna;              // the play button's label
  std::string more;              // the more button's label
  std::string cikis;             // the exit button's label
  bool kararver = false;         // the "other game" dialog is up in place of the buttons

  // From the build's settings: the pages the buttons open and the other game's store id.
  static inline std::string privacyPolicyPage = ShellLinks{}.privacyPolicyPage;
  static inline std::string moreGamesPage = ShellLinks{}.moreGamesPage;
  static inline std::string otherGameId = ShellLinks{}.otherGameId;
  static void ResetClassValues();

  static void Fields(haul::FieldTable<z_anasayfa>& t);

  void Start() override;
  void OnGUI() override;

 private:
  void DrawDialog(int W, int H);
  void DrawButtons(int W, int H);
};
