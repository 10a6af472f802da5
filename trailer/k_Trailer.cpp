#include "trailer/k_Trailer.h"

#include <haul/audio/AudioSource.h>
#include <haul/core/Engine.h>

namespace {

constexpr const char* kLevelManagerTag = "LevelManager";

// The ground the trailer stands on, and everything named after the trailer itself: its
// parts, its load, and the truck's parts that carry it.
bool Harmless(const std::string& name) {
  return name == "Ground" || name == "Acoplado";
}

}  // namespace

void k_Trailer::Fields(haul::FieldTable<k_Trailer>& t) {
  t.Field("levelManager", &k_Trailer::levelManager).Field("CrashSound", &k_Trailer::CrashSound);
}

void k_Trailer::Start() {
  // Whatever the scene set is replaced: the level's own manager is the one to tell.
  haul::SceneObject* manager = engine().FindWithTag(kLevelManagerTag);
  levelManager = manager ? manager->GetComponent<k_LevelManager>() : nullptr;
}

void k_Trailer::OnCollisionEnter(const haul::Collision& collision) {
  if (Harmless(collision.name) || k_LevelManager::gameEnded) return;
  if (auto* sound = object().GetComponent<haul::AudioSource>()) sound->PlayOneShot(CrashSound);
  if (levelManager) levelManager->GameOver("Oh no, you have crashed!");
}
