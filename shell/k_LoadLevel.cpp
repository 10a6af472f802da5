#include "shell/k_LoadLevel.h"

#include <haul/core/Engine.h>

#include "shell/k_GameManager.h"

void k_LoadLevel::Fields(haul::FieldTable<k_LoadLevel>&) {}

// An empty or unknown name is refused by the engine with a log line; the screen then stays.
void k_LoadLevel::Start() {
  engine().LoadScene(k_GameManager::levelToLoad);
}
