#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace haul::testing {

std::string TestWorld::DefaultAssets() {
  return GameServices::SourceAssets();
}

TestWorld::TestWorld(std::string assetsRoot)
    : services_({.assets = std::move(assetsRoot), .prefs = ":memory:", .echoLog = false}) {}

void TestWorld::Load(const std::string& scene) {
  ASSERT_TRUE(engine().LoadSceneNow(scene)) << loader().lastError();
}

bool TestWorld::LoadText(std::string_view json, const std::string& sceneName) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (!loader().BuildFromText(json, sceneName + ".json", engine(), roots)) return false;
  engine().SetScene(sceneName, std::move(roots));
  return true;
}

void TestWorld::Run(int frames, const InputSnapshot& snapshot, float dt) {
  for (int i = 0; i < frames; ++i) services_.RunFrame(dt, snapshot);
}

SceneObject& TestWorld::Object(std::string_view path) {
  SceneObject* o = engine().FindObject(path);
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
