#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/ComponentCatalog.h"

namespace haul::testing {

std::string TestWorld::DefaultAssets() {
  return std::string(HAUL_TEST_FIXTURES) + "/../assets";
}

TestWorld::TestWorld(std::string assetsRoot)
    : resources_(std::move(assetsRoot)), prefs_(PreferenceStore::Open(":memory:", log_)) {
  // The game's assets hold only the sound recipes; the build made the clips elsewhere.
  if (std::error_code ec; std::filesystem::equivalent(resources_.root(), DefaultAssets(), ec))
    resources_.SetSoundFolder(HAUL_GENERATED_SOUNDS);
  RegisterAllComponents(registry_);
  loader_ = std::make_unique<SceneLoader>(registry_, resources_, log_);
  engine_ = std::make_unique<Engine>(log_, *prefs_, resources_, *loader_);
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  engine_->AddSystem(physics_.get());
}

void TestWorld::Load(const std::string& scene) {
  ASSERT_TRUE(engine_->LoadSceneNow(scene)) << loader_->lastError();
}

bool TestWorld::LoadText(std::string_view json, const std::string& sceneName) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (!loader_->BuildFromText(json, sceneName + ".json", *engine_, roots)) return false;
  engine_->SetScene(sceneName, std::move(roots));
  return true;
}

void TestWorld::Run(int frames, const InputSnapshot& snapshot, float dt) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame(dt, snapshot);
}

SceneObject& TestWorld::Object(std::string_view path) {
  SceneObject* o = engine_->FindObject(path);
  if (!o) Missing(path);
  return *o;
}

void TestWorld::Missing(std::string_view path) {
  ADD_FAILURE() << "no object or component at \"" << path << "\"";
  throw std::runtime_error("missing " + std::string(path));
}

InputSnapshot WithTouch(InputSnapshot base, int fingerId, Vec2 position, TouchPhase phase) {
  base.touches.push_back(Touch{fingerId, position, Vec2(0, 0), phase});
  return base;
}

}  // namespace haul::testing
