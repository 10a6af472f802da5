#pragma once

#include <string>

#include <haul/core/Behaviour.h>
#include <haul/core/Resources.h>
#include <haul/scene/FieldTable.h>

#include "shell/ExitDialog.h"
#include "shell/ShellLinks.h"

// A menu screen's way out: on Android the back key asks whether to leave the game. It also
// draws the button to the maker's social page, opened in the social network's app when one
// takes the link and on the web otherwise. Starting it makes the game English.
class k_cikis : public haul::BehaviourOf<k_cikis> {
 public:
  bool karar = false;  // the exit dialog is up
  haul::Picture face;  // the social page button

  // The social page, from the build's settings: the app's own link, and the web address.
  static inline std::string socialPageAppLink = ShellLinks{}.socialPageAppLink;
  static inline std::string socialPage = ShellLinks{}.socialPage;
  static void ResetClassValues();

  static void Fields(haul::FieldTable<k_cikis>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void OpenSocialPage();

  exitdialog::Artwork dialogArt_;
};
