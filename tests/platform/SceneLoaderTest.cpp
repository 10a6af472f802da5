// Scene and prefab files: what a good file builds, and how a bad one is refused.
#include <gtest/gtest.h>

#include "fixtures/Probe.h"
#include "haul/render/ScreenText.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() : world(std::string(HAUL_TEST_FIXTURES) + "/platform/fixtures/assets") {
    world.registry().Register<Probe>("Probe");
  }
  TestWorld world;
};

TEST_F(SceneFiles, PrefabsArePlacedWithOverridesAndReferencesResolveFromTheirRoots) {
  ASSERT_TRUE(world.LoadText(R"({
    "objects": [
      { "name": "Floor", "scale": [200, 1, 200] },
      { "prefab": "crate", "name": "Left", "position": [-2, 0, 0], "rotation": [0, 90, 0],
        "overrides": { "": { "Probe": { "count": 5 } }, "Lid": { "active": false } } },
      { "prefab": "stack", "position": [2, 0, 0] },
      { "name": "Watcher", "components": [
        { "type": "Probe", "other": "Left/Lid", "target": "Stack" },
        { "type": "ScreenText", "text": "Hi", "alignment": "center", "anchor": [0.5, 1] } ] }
    ] })"))
      << world.loader().lastError();

  auto& left = world.Get<Probe>("Left");
  EXPECT_EQ(left.count, 5);
  EXPECT_EQ(left.object().tag(), "Cargo");
  EXPECT_EQ(left.other, &world.Get<Probe>("Left/Lid")) << "a relative path in a prefab starts at its root";
  EXPECT_EQ(left.target, &world.Object("Left")) << "\".\" is the prefab's root";
  EXPECT_EQ(world.Get<Probe>("Left/Lid").target, &world.Object("Floor")) << "\"/\" starts at the scene root";
  EXPECT_FALSE(world.Object("Left/Lid").activeSelf());
  EXPECT_NEAR(world.Object("Left/Lid").transform().position().z, 0.0f, 1e-5f);
  EXPECT_NEAR(world.Object("Left").transform().position().x, -2.0f, 1e-5f);

  EXPECT_EQ(world.Get<Probe>("Stack/Lid").count, 2) << "a prefab inside a prefab keeps its overrides";
  EXPECT_EQ(world.Get<Probe>("Stack").other, &world.Get<Probe>("Stack/Lid"));
  EXPECT_EQ(world.Get<Probe>("Watcher").other, &world.Get<Probe>("Left/Lid"));
  EXPECT_EQ(world.Get<Probe>("Watcher").target, &world.Object("Stack"));
  EXPECT_EQ(world.Get<ScreenText>("Watcher").alignment, TextAlignment::Center);
}

TEST_F(SceneFiles, EveryBrokenFileIsRefusedWithOneLineThatSaysWhere) {
  struct Case {
    const char* what;
    const char* json;
    const char* line;  // a part of the error line
  };
  const Case cases[] = {
      {"bad syntax", "{ \"objects\": [\n  { \"name\": \"A\", }\n] }",
       "broken.json: line 2, column 18: bad JSON"},
      {"not an object", "[]", "broken.json: /: a scene file must be a JSON object"},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "broken.json: /objects/0/components/0/type: unknown component \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
       "/objects/0/components/0/colour: unknown field \"colour\" of Probe"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
       "/objects/0/components/0/count: field \"count\" of Probe: expected int, got text"},
      {"int out of range",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 3000000000}]}]})",
       "/objects/0/components/0/count: field \"count\" of Probe: int out of 32-bit range"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
       "/objects/0/colour: unknown key"},
      {"object without a name", R"({"objects": [{"children": []}]})",
       "/objects/0/name: an object needs a text name"},
      {"dangling reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Nowhere"}]}]})",
       "/objects/0/components/0/other: dangling reference \"Nowhere\""},
      {"reference of the wrong kind",
       R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "Probe", "other": "B"}]}]})",
       "/objects/1/components/0/other: reference \"B\": object \"B\" has no component"},
      {"cyclic prefab", R"({"objects": [{"prefab": "loop_a"}]})",
       "cyclic prefab: loop_a -> loop_b -> loop_a"},
      {"missing prefab", R"({"objects": [{"prefab": "nothing"}]})",
       "/objects/0/prefab: no prefab \"nothing\""},
      {"broken prefab file", R"({"objects": [{"prefab": "broken"}]})",
       "broken.json: /root/components/0/count: field \"count\" of Probe: expected int"},
      {"override of a missing object", R"({"objects": [{"prefab": "crate", "overrides": {"Handle": {}}}]})",
       "/objects/0/overrides/Handle: the prefab has no object \"Handle\""},
      {"override of a missing component",
       R"({"objects": [{"prefab": "crate", "overrides": {"Lid": {"ScreenText": {"text": "x"}}}}]})",
       "/objects/0/overrides/Lid/ScreenText: object \"Lid\" of the prefab has no ScreenText"},
  };
  world.Load("a");
  for (const auto& c : cases) {
    const auto before = world.log().lines().size();
    EXPECT_FALSE(world.LoadText(c.json, "broken")) << c.what;
    ASSERT_EQ(world.log().lines().size(), before + 1) << c.what << ": exactly one line";
    const std::string& line = world.log().lines().back();
    EXPECT_NE(line.find(c.line), std::string::npos) << c.what << ": got " << line;
    EXPECT_EQ(world.engine().sceneName(), "a") << c.what << ": the scene in play stays";
    EXPECT_NE(world.engine().FindObject("A"), nullptr);
  }
}

// Whole numbers reach int fields through FieldValue: one written without a sign is unsigned,
// and no view of it as a wider or narrower integer may let it through wrapped.
TEST_F(SceneFiles, IntFieldsTakeEvery32BitNumberAndRefuseTheRestWhateverTheirSign) {
  const auto scene = [](const std::string& count) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": )" + count + "}]}]}";
  };
  for (const auto& [text, value] : {std::pair<std::string, std::int32_t>{"2147483647", 2147483647},
                                    {"-2147483648", -2147483647 - 1},
                                    {"0", 0}}) {
    ASSERT_TRUE(world.LoadText(scene(text))) << text << ": " << world.loader().lastError();
    EXPECT_EQ(world.Get<Probe>("A").count, value) << text;
  }
  const std::pair<const char*, const char*> refused[] = {
      {"2147483648", "int out of 32-bit range"},
      {"4294967296", "int out of 32-bit range"},            // 0 once cut to 32 bits
      {"9223372036854775808", "int out of 32-bit range"},   // below zero as a signed 64-bit number
      {"18446744073709551615", "int out of 32-bit range"},  // -1 as a signed 64-bit number
      {"-2147483649", "int out of 32-bit range"},
      {"1.0", "expected int, got float"},
  };
  const std::string where =
      "scene refused: broken.json: /objects/0/components/0/count: field \"count\" of Probe: ";
  for (const auto& [text, error] : refused) {
    EXPECT_FALSE(world.LoadText(scene(text), "broken")) << text;
    EXPECT_EQ(world.loader().lastError(), where + error) << text;
  }
}

TEST_F(SceneFiles, AMissingPictureLeavesItEmptyAndWarns) {
  ASSERT_TRUE(world.LoadText(
      R"({"objects": [{"name": "P", "components": [{"type": "ScreenPicture", "texture": "NoSuchPicture"}]}]})"));
  EXPECT_TRUE(world.log().Contains("no picture named \"NoSuchPicture\""));
  EXPECT_EQ(world.engine().resources().LoadPicture("../scenes/a"), nullptr)
      << "names cannot leave the folder";
}

}  // namespace
}  // namespace haul::testing
