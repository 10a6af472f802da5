#include "shell/ShellBehaviours.h"

#include "shell/k_GameManager.h"
#include "shell/k_LoadLevel.h"
#include "shell/k_LoadLevelButton.h"
#include "shell/k_SceneLoad.h"
#include "shell/k_digersayfa.h"
#include "shell/k_yaziyaz.h"
#include "shell/tanitim.h"
#include "shell/z_kamyonindir.h"
#include "shell/z_mainmenu_dizayn.h"
#include "shell/z_oncekki.h"
#include "shell/z_sonraki.h"

void RegisterShellBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_GameManager>("k_GameManager");
  registry.Register<k_LoadLevel>("k_LoadLevel");
  registry.Register<k_LoadLevelButton>("k_LoadLevelButton");
  registry.Register<k_digersayfa>("k_digersayfa");
  registry.Register<k_SceneLoad>("k_SceneLoad");
  registry.Register<z_mainmenu_dizayn>("z_mainmenu_dizayn");
  registry.Register<z_oncekki>("z_oncekki");
  registry.Register<z_sonraki>("z_sonraki");
  registry.Register<k_yaziyaz>("k_yaziyaz");
  registry.Register<tanitim>("tanitim");
  registry.Register<z_kamyonindir>("z_kamyonindir");
}

void ResetShellClassValues() {
  k_GameManager::ResetClassValues();
  tanitim::ResetClassValues();
  z_kamyonindir::ResetClassValues();
}
