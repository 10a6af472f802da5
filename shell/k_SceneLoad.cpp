/*
 * Starts a coroutine with its scene that waits the set number of seconds and then opens the named
 * scene.
 */
#include "shell/k_SceneLoad.h"

#include <limits>

#include <haul/core/Engine.h>

void k_SceneLoad::Fields(haul::FieldTable<k_SceneLoad>& t) {
  t.Field("sceneName", &k_SceneLoad::sceneName)
      .Field("time", &k_SceneLoad::time)
      .Range(0, std::numeric_limits<std::int32_t>::max())
      .Rule("sceneName", [](const k_SceneLoad& s) {
        // An empty string means the rule is met; other text is the complaint.
        return s.sceneName.empty() ? std::string("names no scene to open") : std::string();
      });
}

void k_SceneLoad::Start() {
  StartCoroutine(LoadLater());
}

haul::Routine k_SceneLoad::LoadLater() {
  co_await haul::WaitForSeconds{static_cast<float>(time)};
  engine().LoadScene(sceneName);
}
