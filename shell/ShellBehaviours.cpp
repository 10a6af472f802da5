/*
 * Connects the menu and loading behaviours to the rest of the program through three free
 * functions: one registers the classes, one resets class-wide values and one hands out the
 * configured links. The values concerned are static members, so a reset or a new link reaches
 * every instance of a class at once.
 */
#include "shell/ShellBehaviours.h"

#include "shell/debe.h"
#include "shell/k_GameManager.h"
#include "shell/k_LoadLevel.h"
#include "shell/k_LoadLevelButton.h"
#include "shell/k_SceneLoad.h"
#include "shell/k_cikis.h"
#include "shell/k_digersayfa.h"
#include "shell/k_dilsecimi.h"
#include "shell/k_dilsecimiilk.h"
#include "shell/k_girissayfasi.h"
#include "shell/k_yaziyaz.h"
#include "shell/tanitim.h"
#include "shell/z_anasayfa.h"
#include "shell/z_kamyonindir.h"
#include "shell/z_mainmenu_dizayn.h"
#include "shell/z_oncekki.h"
#include "shell/z_sonraki.h"

void RegisterShellBehaviours(haul::ComponentRegistry& registry) {
  // Each name repeats its class's exact spelling, odd ones such as "z_oncekki" included.
  registry.Register<k_GameManager>("k_GameManager");
  registry.Register<k_LoadLevel>("k_LoadLevel");
  registry.Register<k_LoadLevelButton>("k_LoadLevelButton");
  registry.Register<k_digersayfa>("k_digersayfa");
  registry.Register<k_SceneLoad>("k_SceneLoad");
  registry.Register<z_mainmenu_dizayn>("z_mainmenu_dizayn");
  registry.Register<z_oncekki>("z_oncekki");
  registry.Register<z_sonraki>("z_sonraki");
  registry.Register<k_dilsecimiilk>("k_dilsecimiilk");
  registry.Register<k_dilsecimi>("k_dilsecimi");
  registry.Register<k_girissayfasi>("k_girissayfasi");
  registry.Register<k_cikis>("k_cikis");
  registry.Register<z_anasayfa>("z_anasayfa");
  registry.Register<k_yaziyaz>("k_yaziyaz");
  registry.Register<tanitim>("tanitim");
  registry.Register<z_kamyonindir>("z_kamyonindir");
  registry.Register<debe>("debe");
}

void ResetShellClassValues() {
  k_GameManager::ResetClassValues();
  k_girissayfasi::ResetClassValues();
  k_cikis::ResetClassValues();
  z_anasayfa::ResetClassValues();
  // This sets the promotion back to pending and also clears its page address. The address
  // therefore has to be given after this call, or debe finds none and ends without a promotion.
  debe::ResetClassValues();
}

void SetShellLinks(const ShellLinks& links) {
  k_girissayfasi::storeDeveloperPage = links.storeDeveloperPage;
  k_cikis::socialPageAppLink = links.socialPageAppLink;
  k_cikis::socialPage = links.socialPage;
  z_anasayfa::privacyPolicyPage = links.privacyPolicyPage;
  z_anasayfa::moreGamesPage = links.moreGamesPage;
  z_anasayfa::otherGameId = links.otherGameId;
  // These two are reset here and not in ResetShellClassValues, so calling that function alone does
  // not run their resets.
  tanitim::ResetClassValues();
  z_kamyonindir::ResetClassValues();
}
