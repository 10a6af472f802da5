#include "shell/ShellBehaviours.h"

#include "shell/k_GameManager.h"
#include "shell/k_LoadLevel.h"
#include "shell/k_yaziyaz.h"
#include "shell/tanitim.h"
#include "shell/z_kamyonindir.h"

void RegisterShellBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_GameManager>("k_GameManager");
  registry.Register<k_LoadLevel>("k_LoadLevel");
  registry.Register<k_yaziyaz>("k_yaziyaz");
  registry.Register<tanitim>("tanitim");
  registry.Register<z_kamyonindir>("z_kamyonindir");
}

void ResetShellClassValues() {
  k_GameManager::ResetClassValues();
  tanitim::ResetClassValues();
  z_kamyonindir::ResetClassValues();
}
