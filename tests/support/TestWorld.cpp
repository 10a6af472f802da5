/*
 * Wraps the game's services for tests, and reads or alters asset text for them. Scenes arrive
 * through Load or LoadText, frames run through RunFrame with a given snapshot, and Object and Get
 * look things up, ending in Missing when there is nothing to return. RootPath builds on AssetText,
 * and WithTouch adds one touch to a copy of a snapshot.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace haul::testing {

std::string TestWorld::DefaultAssets() {
  return GameServices::SourceAssets();
}

TestWorld::TestWorld(std::string assetsRoot)
    // No promotion unless a test asks for one: tests have no network, and the menus' tests
    // must not wait on a request to the promotion server.
    : services_({.assets = std::move(assetsRoot),
                 .prefs = ":memory:",
                 .echoLog = false,
                 .overrides = {{"promotionUrl", ""}}}) {}

void TestWorld::Load(const std::string& scene) {
  ASSERT_TRUE(engine().LoadSceneNow(scene)) << loader().lastError();
}

bool TestWorld::LoadText(std::string_view json, const std::string& sceneName) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  // A refused text returns before SetScene, and whatever roots were built are dropped with the
  // local vector.
  if (!loader().BuildFromText(json, sceneName + ".json", engine(), roots)) return false;
  engine().SetScene(sceneName, std::move(roots));
  return true;
}

void TestWorld::Run(int frames, const InputSnapshot& snapshot, float dt) {
  // One snapshot serves every frame, so a touch that began or a key going down is reported anew in
  // each; give those one frame at a time, as Tap does.
  for (int i = 0; i < frames; ++i) services_.RunFrame(dt, snapshot);
}

SceneObject& TestWorld::Object(std::string_view path) {
  SceneObject* o = engine().FindObject(path);
  if (!o) Missing(path);
  return *o;
}

void TestWorld::Missing(std::string_view path) {
  ADD_FAILURE() << "no object or component at \"" << path << "\"";
  // ADD_FAILURE only records and goes on; the throw is what keeps Object and Get from
  // dereferencing null.
  throw std::runtime_error("missing " + std::string(path));
}

std::string AssetText(const std::string& relativePath) {
  std::ifstream in(TestWorld::DefaultAssets() + "/" + relativePath, std::ios::binary);
  EXPECT_TRUE(in) << relativePath;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Edited(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" to replace";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string RootPath(const std::string& scene, std::string_view name) {
  // With exceptions off, text that does not parse gives a value that is no object, so the list is
  // empty and the failure below is reported.
  const auto file = nlohmann::json::parse(AssetText("scenes/" + scene + ".json"), nullptr, false);
  const auto& objects = file.is_object() ? file["objects"] : nlohmann::json();
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i].value("name", "") == name) return "/objects/" + std::to_string(i);
  ADD_FAILURE() << scene << " has no root object \"" << name << "\"";
  return "/objects/?";
}

InputSnapshot WithTouch(InputSnapshot base, int fingerId, Vec2 position, TouchPhase phase) {
  base.touches.push_back(Touch{fingerId, position, Vec2(0, 0), phase});
  return base;
}

}  // namespace haul::testing
