#include "shell/ShellBehaviours.h"

#include "shell/k_GameManager.h"
#include "shell/k_LoadLevel.h"

void RegisterShellBehaviours(haul::ComponentRegistry& registry) {
  registry.Register<k_GameManager>("k_GameManager");
  registry.Register<k_LoadLevel>("k_LoadLevel");
}

void ResetShellClassValues() {
  k_GameManager::ResetClassValues();
}
