// Scene and prefab files: what a good file builds, and how a bad one is refused.
#include <gtest/gtest.h>

#include <string_view>

#include "fixtures/Probe.h"
#include "haul/render/ScreenText.h"
#include "support/TestWorld.h"
#include "support/WrittenAssets.h"

namespace haul::testing {
namespace {

// A behaviour with every limit a field table can set: required fields, ranges, and a rule
// over two fields together.
class Gauge : public BehaviourOf<Gauge> {
 public:
  // Null is what "not set" means to Required(), so a Gauge whose file never names a needle is
  // refused.
  Probe* needle = nullptr;
  std::vector<float> marks;
  std::int32_t pick = 0;  // an index of marks
  float scale = 1;

  // Required() and Range() apply to the field named just before them. On the list marks, the range
  // holds for its entries one by one. The name given to Rule() is the field its error is reported
  // under.
  static void Fields(FieldTable<Gauge>& t) {
    t.Field("needle", &Gauge::needle)
        .Required()
        .Field("marks", &Gauge::marks)
        .Required()
        .Range(0, 10)
        .Field("pick", &Gauge::pick)
        .Range(0, 100)
        .Field("scale", &Gauge::scale)
        .Range(-1, 1)
        .Rule("pick", [](const Gauge& g) -> std::string {
          // An empty text means the rule holds. With one mark, pick 1 fails as 1 < 1 is false. A
          // negative pick would turn into a huge index in the cast, but the range on pick reports
          // it first.
          return static_cast<std::size_t>(g.pick) < g.marks.size() ? "" : "no such mark";
        });
  }
};

// Lists: of references (to behaviours and to objects), of clips and of texts.
class Switchboard : public BehaviourOf<Switchboard> {
 public:
  std::vector<Probe*> probes;
  std::vector<SceneObject*> lights;
  std::vector<AudioClip> clips;
  std::vector<std::string> names;

  static void Fields(FieldTable<Switchboard>& t) {
    // This order is the order in which References() lists the fields. Only lights is required, so
    // a file may leave out the other three.
    t.Field("probes", &Switchboard::probes)
        .Field("lights", &Switchboard::lights)
        .Required()
        .Field("clips", &Switchboard::clips)
        .Field("names", &Switchboard::names);
  }
};

class SceneFiles : public ::testing::Test {
 protected:
  // The registered names are the "type" texts used in the JSON below, so they must be in place
  // before a test loads its first scene.
  SceneFiles() : world(std::string(HAUL_TEST_FIXTURES) + "/platform/fixtures/assets") {
    world.registry().Register<Probe>("Probe");
    world.registry().Register<Gauge>("Gauge");
    world.registry().Register<Switchboard>("Switchboard");
  }

  // Refused with exactly one error line, which holds `part`; the scene in play stays.
  void ExpectRefused(std::string_view json, std::string_view part, const std::string& what) {
    // Loaded anew on each call, so a scene that an earlier step built successfully cannot stand in
    // for "a" in the last check. It comes before the line count, which keeps anything this load
    // logs out of it.
    world.Load("a");
    const auto before = world.log().lines().size();
    EXPECT_FALSE(world.LoadText(json, "broken")) << what;
    // ASSERT leaves only this helper, not the calling test, so later cases still run. It also
    // makes sure there is a last line to read below.
    ASSERT_EQ(world.log().lines().size(), before + 1) << what << ": exactly one line";
    EXPECT_NE(world.log().lines().back().find(part), std::string::npos)
        << what << ": got " << world.log().lines().back();
    EXPECT_EQ(world.engine().sceneName(), "a") << what;
  }

  TestWorld world;
};

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth, const std::string& innermost = R"({"name": "o"})") {
  std::string s;
  for (int i = 1; i < depth; ++i) s += R"({"name": "o", "children": [)";
  s += innermost;
  for (int i = 1; i < depth; ++i) s += "]}";
  return s;
}

TEST_F(SceneFiles, PrefabsArePlacedWithOverridesAndReferencesResolveFromTheirRoots) {
  // The second placement has no name of its own and takes the one of its prefab's root, which is
  // how Watcher can refer to "Stack". A path always names an object; for a field such as other,
  // which points to a behaviour, the loader then looks for that component on it.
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
  // Being inactive does not hide an object from paths: both left.other and Watcher's other were
  // bound to this Lid.
  EXPECT_FALSE(world.Object("Left/Lid").activeSelf());
  // World positions, so the Lid's place includes the quarter turn and the shift given to Left by
  // its placement.
  EXPECT_NEAR(world.Object("Left/Lid").transform().position().z, 0.0f, 1e-5f);
  EXPECT_NEAR(world.Object("Left").transform().position().x, -2.0f, 1e-5f);

  EXPECT_EQ(world.Get<Probe>("Stack/Lid").count, 2) << "a prefab inside a prefab keeps its overrides";
  EXPECT_EQ(world.Get<Probe>("Stack").other, &world.Get<Probe>("Stack/Lid"));
  EXPECT_EQ(world.Get<Probe>("Watcher").other, &world.Get<Probe>("Left/Lid"));
  EXPECT_EQ(world.Get<Probe>("Watcher").target, &world.Object("Stack"));
  EXPECT_EQ(world.Get<ScreenText>("Watcher").alignment, TextAlignment::Center);
}

// A prefab's references bind once the scene is built, after its placement's overrides: the
// override's value must still be the one that stays.
TEST_F(SceneFiles, AnOverrideOfAReferenceReplacesThePrefabs) {
  ASSERT_TRUE(world.LoadText(R"({"objects": [{"name": "Floor"},
    {"prefab": "crate", "name": "C", "overrides": {"": {"Probe": {"other": null, "target": "/Floor"}}}}]})"))
      << world.loader().lastError();
  // Null counts as a value given, not as a field left out, so it has to cancel the prefab's own
  // reference too.
  EXPECT_EQ(world.Get<Probe>("C").other, nullptr);
  EXPECT_EQ(world.Get<Probe>("C").target, &world.Object("Floor"));
}

// What a checking tool reads of a built scene: the reference fields of a behaviour, in the
// order of its table, and which of them point at something. Values that are not references
// (a text, a number, a list) are not among them, set or not.
TEST_F(SceneFiles, TheRegistryTellsWhichReferencesOfABehaviourAreSet) {
  ASSERT_TRUE(world.LoadText(R"({"objects": [{"name": "Floor"},
    {"name": "A", "components": [{"type": "Probe", "target": "Floor"}]},
    {"name": "B", "components": [{"type": "Probe", "other": "A", "target": null}, {"type": "ScreenText"}]}]})"))
      << world.loader().lastError();
  using Refs = std::vector<std::pair<std::string, bool>>;
  // Copies the field names into strings, so the pairs compare by text.
  const auto refs = [&](const Behaviour& b) {
    Refs out;
    for (const auto& r : world.registry().References(b)) out.emplace_back(r.field, r.set);
    return out;
  };
  // A reference the file leaves out and one it sets to null both read as false: here other is
  // missing, and in B target is null.
  EXPECT_EQ(refs(world.Get<Probe>("A")), (Refs{{"other", false}, {"target", true}}));
  EXPECT_EQ(refs(world.Get<Probe>("B")), (Refs{{"other", true}, {"target", false}}));
  EXPECT_EQ(refs(world.Get<ScreenText>("B")), Refs{}) << "a class with no reference fields";
}

// Every entry of a list of references binds on its own, from the file that wrote it; an
// override of the list replaces all of it (entries the prefab wrote bind nowhere), and a copy
// points at the copies. An object's layer is kept and copied.
TEST_F(SceneFiles, ListsOfReferencesBindEachEntryAndFollowOverridesAndCopies) {
  ASSERT_TRUE(world.LoadText(R"({"objects": [{"name": "Floor", "layer": 31},
    {"prefab": "lamps", "name": "Plain"},
    {"prefab": "lamps", "name": "Changed", "layer": 5,
     "overrides": {"": {"Switchboard": {"lights": ["/Floor"], "names": ["a", "b"]}}}}]})"))
      << world.loader().lastError();
  // plain and changed refer into the scene in play. They must be read before the refused cases
  // further down, because ExpectRefused loads "a" over this scene.
  const auto& plain = world.Get<Switchboard>("Plain");
  // An empty entry keeps its place as a null pointer; the list is not shortened, so the indexes of
  // the others stay as written.
  EXPECT_EQ(plain.probes, (std::vector<Probe*>{&world.Get<Probe>("Plain/Left"),
                                               &world.Get<Probe>("Plain/Right"), nullptr}));
  EXPECT_EQ(plain.lights, (std::vector<SceneObject*>{&world.Object("Plain/Left"),
                                                     &world.Object("Plain/Right"), &world.Object("Plain")}));
  // A missing clip costs a warning and leaves a null entry, but the scene still loads. The size is
  // asserted first because the next check indexes the list.
  ASSERT_EQ(plain.clips.size(), 1u);
  EXPECT_EQ(plain.clips[0], nullptr) << "a clip that is not there is left empty";
  EXPECT_TRUE(world.log().Contains("no sound clip named \"missing\""));
  const auto& changed = world.Get<Switchboard>("Changed");
  // One entry, where the prefab wrote three: had the prefab's entries still been bound afterwards,
  // Left, Right or the root would show up here.
  EXPECT_EQ(changed.lights, (std::vector<SceneObject*>{&world.Object("Floor")}));
  EXPECT_EQ(changed.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(world.Object("Floor").layer(), 31);
  // A layer given at the placement reaches only the prefab's root: Left keeps its 3 and Right its
  // 0.
  EXPECT_EQ(world.Object("Changed").layer(), 5);
  EXPECT_EQ(world.Object("Changed/Left").layer(), 3);
  EXPECT_EQ(world.Object("Changed/Right").layer(), 0);

  SceneObject* copy = world.engine().Instantiate(world.Object("Plain"), Vec3(0), Quat(1, 0, 0, 0));
  const auto& copied = *copy->GetComponent<Switchboard>();
  // References inside the copied tree move over to the copy. The third light named the original's
  // root, so in the copy it must name the copy itself.
  EXPECT_EQ(copied.probes[0], copy->FindChild("Left")->GetComponent<Probe>());
  EXPECT_EQ(copied.lights[2], copy);
  EXPECT_EQ(copy->FindChild("Left")->layer(), 3);

  // A checking tool counts a list with an empty entry as not all set.
  const auto refs = world.registry().References(plain);
  // Only probes and lights count as references; clips and names do not appear. probes holds a null
  // entry and so reads as not set, though its other two are bound.
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_FALSE(refs[0].set);
  EXPECT_TRUE(refs[1].set);

  struct Case {
    const char* what;
    const char* json;
    const char* line;
  };
  // Where probes is at fault, lights is still filled in, since leaving a required list out would
  // be an error of its own and ExpectRefused allows just one line. Entry numbers start at 0: in
  // ["A", 3] the number is entry 1.
  const Case cases[] = {
      {"a layer past the last", R"({"objects": [{"name": "A", "layer": 32}]})",
       "/objects/0/layer: expected a layer number from 0 to 31"},
      {"a layer that is no number", R"({"objects": [{"name": "A", "layer": "cars"}]})", "/objects/0/layer"},
      {"an entry that is no path",
       R"({"objects": [{"name": "A", "components": [{"type": "Switchboard", "lights": ["A", 3]}]}]})",
       "lights: field \"lights\" of Switchboard: entry 1: expected reference path, got int"},
      {"a dangling entry",
       R"({"objects": [{"name": "A", "components": [{"type": "Switchboard", "lights": ["A", "B"]}]}]})",
       "lights: dangling reference \"B\""},
      {"an entry of the wrong kind",
       R"({"objects": [{"name": "A", "components": [{"type": "Switchboard", "lights": ["A"], "probes": ["A"]}]}]})",
       "probes: reference \"A\": entry 0: object \"A\" has no component"},
      {"a required list left empty",
       R"({"objects": [{"name": "A", "components": [{"type": "Switchboard", "lights": []}]}]})",
       "lights: field \"lights\" of Switchboard on \"A\": required, and may not be empty"},
  };
  for (const auto& c : cases) ExpectRefused(c.json, c.line, c.what);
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
  // Loaded once, unlike in ExpectRefused: the same scene has to survive the whole row of refusals.
  world.Load("a");
  for (const auto& c : cases) {
    const auto before = world.log().lines().size();
    EXPECT_FALSE(world.LoadText(c.json, "broken")) << c.what;
    ASSERT_EQ(world.log().lines().size(), before + 1) << c.what << ": exactly one line";
    const std::string& line = world.log().lines().back();
    EXPECT_NE(line.find(c.line), std::string::npos) << c.what << ": got " << line;
    EXPECT_EQ(world.engine().sceneName(), "a") << c.what << ": the scene in play stays";
    // The name alone could stay while the objects were already gone, so an object of "a" is looked
    // up too.
    EXPECT_NE(world.engine().FindObject("A"), nullptr);
  }
}

// Whole numbers reach int fields through FieldValue: one written without a sign is unsigned,
// and no view of it as a wider or narrower integer may let it through wrapped.
TEST_F(SceneFiles, IntFieldsTakeEvery32BitNumberAndRefuseTheRestWhateverTheirSign) {
  // The number goes in as text, exactly as written, so its sign, length and decimal point reach
  // the parser unchanged.
  const auto scene = [](const std::string& count) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": )" + count + "}]}]}";
  };
  // The smallest value is written as a subtraction because 2147483648 does not fit in an int, and
  // the minus sign is applied only after the literal has its type.
  for (const auto& [text, value] : {std::pair<std::string, std::int32_t>{"2147483647", 2147483647},
                                    {"-2147483648", -2147483647 - 1},
                                    {"0", 0}}) {
    ASSERT_TRUE(world.LoadText(scene(text))) << text << ": " << world.loader().lastError();
    EXPECT_EQ(world.Get<Probe>("A").count, value) << text;
  }
  // 1.0 is refused although its value is whole: the decimal point makes it a float, and an int
  // field does not convert it.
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
    // Compares the whole line, not a part of it, so the wording and the path must both match for
    // each number.
    EXPECT_EQ(world.loader().lastError(), where + error) << text;
  }
}

TEST_F(SceneFiles, AMissingPictureLeavesItEmptyAndWarns) {
  // Unlike a missing prefab, a missing picture does not refuse the scene: the load succeeds and a
  // warning is logged.
  ASSERT_TRUE(world.LoadText(
      R"({"objects": [{"name": "P", "components": [{"type": "ScreenPicture", "texture": "NoSuchPicture"}]}]})"));
  EXPECT_TRUE(world.log().Contains("no picture named \"NoSuchPicture\""));
  EXPECT_EQ(world.engine().resources().LoadPicture("../scenes/a"), nullptr)
      << "names cannot leave the folder";
}

TEST_F(SceneFiles, RequiredFieldsRangesAndRulesHoldForEveryWayAFieldIsWritten) {
  // N holds the Probe a needle can point to and is object 0, so errors about the Gauge start at
  // /objects/1. The text passed in follows the type and may hold any of the Gauge's fields.
  const auto scene = [](const std::string& gauge) {
    return R"({"objects": [{"name": "N", "components": [{"type": "Probe"}]},
                           {"name": "G", "components": [{"type": "Gauge", )" +
           gauge + "}]}]}";
  };
  // Range ends are allowed: 0 and 10 for marks, -1 for scale. Two marks make pick 1 the last index
  // that satisfies the rule.
  ASSERT_TRUE(world.LoadText(scene(R"("needle": "N", "marks": [0, 10], "pick": 1, "scale": -1)")))
      << world.loader().lastError();
  EXPECT_EQ(world.Get<Gauge>("G").needle, &world.Get<Probe>("N"));
  // Required fields are judged after the overrides, or the prefab's empty needle would refuse
  // this. The override's path starts at the scene root, hence "D/Needle" and not "Needle".
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"prefab": "gauge", "name": "D", "overrides": {"": {"Gauge": {"needle": "D/Needle", "pick": 1}}}}]})"))
      << "a placement gives what its prefab leaves empty: " << world.loader().lastError();
  EXPECT_EQ(world.Get<Gauge>("D").needle, &world.Get<Probe>("D/Needle"));

  struct Case {
    const char* what;
    std::string json;
    const char* line;
  };
  // Exactly one line is allowed, so these cases also fix which check speaks first. With marks
  // empty, pick 0 breaks the rule as well (0 < 0 is false), yet the error is the one for the
  // required list; pick -1 likewise gives the range error, not "no such mark". A field never
  // written has no path of its own, so the error names the component, or the placement when a
  // prefab brought it. The double slash in "overrides//Gauge" is the empty key that stands for the
  // prefab's root.
  const Case cases[] = {
      {"never set", scene(R"("marks": [1])"),
       "broken.json: /objects/1/components/0: field \"needle\" of Gauge on \"G\": required, and not set"},
      {"set to null", scene(R"("needle": null, "marks": [1])"),
       "broken.json: /objects/1/components/0/needle: field \"needle\" of Gauge on \"G\": required, and may "
       "not be empty"},
      {"a path to nothing", scene(R"("needle": "Nowhere", "marks": [1])"),
       "/objects/1/components/0/needle: dangling reference \"Nowhere\""},
      {"an empty list", scene(R"("needle": "N", "marks": [])"),
       "/objects/1/components/0/marks: field \"marks\" of Gauge on \"G\": required, and may not be empty"},
      {"a list entry out of range", scene(R"("needle": "N", "marks": [1, 11])"),
       "/objects/1/components/0/marks: field \"marks\" of Gauge: entry 1: 11 is out of range [0, 10]"},
      {"an int below", scene(R"("needle": "N", "marks": [1], "pick": -1)"),
       "/objects/1/components/0/pick: field \"pick\" of Gauge: -1 is out of range [0, 100]"},
      {"the largest int", scene(R"("needle": "N", "marks": [1], "pick": 2147483647)"),
       "field \"pick\" of Gauge: 2147483647 is out of range [0, 100]"},
      {"the smallest int", scene(R"("needle": "N", "marks": [1], "pick": -2147483648)"),
       "field \"pick\" of Gauge: -2147483648 is out of range [0, 100]"},
      {"a float above", scene(R"("needle": "N", "marks": [1], "scale": 1.5)"),
       "field \"scale\" of Gauge: 1.5 is out of range [-1, 1]"},
      {"two fields that do not fit together", scene(R"("needle": "N", "marks": [1], "pick": 1)"),
       "/objects/1/components/0/pick: field \"pick\" of Gauge on \"G\": no such mark"},
      {"left empty by a prefab and its placement", R"({"objects": [{"prefab": "gauge", "name": "D"}]})",
       "broken.json: /objects/0: field \"needle\" of Gauge on \"D\": required, and not set"},
      {"emptied by an override",
       R"({"objects": [{"prefab": "gauge", "overrides": {"": {"Gauge": {"needle": null}}}}]})",
       "/objects/0/overrides//Gauge/needle: field \"needle\" of Gauge on \"Dial\": required, and may not be "
       "empty"},
      {"an override of one of two",
       R"({"objects": [{"prefab": "twins", "overrides": {"": {"Probe": {"count": 1}}}}]})",
       "/objects/0/overrides//Probe: object \"\" of the prefab has 2 Probe: an override cannot tell them "
       "apart"},
  };
  for (const auto& c : cases) ExpectRefused(c.json, c.line, c.what);
}

TEST_F(SceneFiles, NumbersNoFloatCanHoldAreRefusedWithWhereTheyAre) {
  // -1e6 is exactly the lower limit for a position and is allowed. The label 1e999 is in quotes,
  // so the check on numbers must not touch it.
  ASSERT_TRUE(world.LoadText(
      R"({"objects": [{"name": "A", "position": [1e-50, -1e6, 3.4e-39], "components": [{"type": "Probe", "label": "1e999"}]}]})"))
      << "too small for a float reads as 0, and a text is no number: " << world.loader().lastError();
  EXPECT_EQ(world.Object("A").transform().localPosition.x, 0.0f);

  // 1 followed by 400 zeros is 1e400, beyond the roughly 1.8e308 a double can hold. The test
  // expects only the start of it in the error, as "1000000".
  const std::string digits400 = "1" + std::string(400, '0');
  struct Case {
    const char* what;
    std::string json;
    std::string line;
  };
  // Two checks meet here. A number no float can hold is refused while the text is read, with the
  // line and column of its first character: in the first case the 1 of 1e999 is character 44.
  // 3.4e38 still fits a float, whose largest value is about 3.4028e38, so it passes that check and
  // is refused later by the world's range, with a path instead.
  const Case cases[] = {
      {"past a double", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})",
       "broken.json: line 1, column 44: the number 1e999 is out of a float's range"},
      {"past a float, below", "{\"objects\": [\n  {\"name\": \"A\", \"scale\": [1, 1, -3.5e38]}]}",
       "broken.json: line 2, column 33: the number -3.5e38 is out of a float's range"},
      {"past a float in a field",
       "{\"objects\": [{\"name\": \"W\", \"components\": [{\"type\": \"WheelCollider\",\n"
       "  \"suspensionSpring\": {\"spring\": 1e39}}]}]}",
       "broken.json: line 2, column 34: the number 1e39 is out of a float's range"},
      {"a whole number past a double",
       R"({"objects": [{"name": "A", "position": [)" + digits400 + ", 0, 0]}]}",
       "broken.json: line 1, column 41: the number 1000000"},
      {"a float, but no place in the world", R"({"objects": [{"name": "A", "position": [3.4e38, 0, 0]}]})",
       "broken.json: /objects/0/position: 3.4e+38 is out of range [-1000000, 1000000]"},
      {"a scale no world has", R"({"objects": [{"name": "A", "scale": [1, 2e6, 1]}]})",
       "broken.json: /objects/0/scale: 2000000 is out of range [-1000000, 1000000]"},
  };
  for (const auto& c : cases) ExpectRefused(c.json, c.line, c.what);
}

TEST_F(SceneFiles, DeepFilesAreRefusedWithoutRunningOutOfStack) {
  const auto scene = [](const std::string& object) { return R"({"objects": [)" + object + "]}"; };
  // Level 64 is the last one allowed; the next case goes one deeper.
  ASSERT_TRUE(world.LoadText(scene(NestedObjects(64)))) << world.loader().lastError();

  // The object at level 65 is reached through 64 steps down from /objects/0, so the loop starts at
  // 1.
  std::string at65 = "/objects/0";
  for (int i = 1; i < 65; ++i) at65 += "/children/0";
  ExpectRefused(scene(NestedObjects(65)), "broken.json: " + at65 + ": objects nested deeper than 64",
                "65 deep");
  ExpectRefused(scene(NestedObjects(10'000)), "objects nested deeper than 64", "10,000 deep");
  // The brackets match, so this is valid JSON and the complaint is about its kind, not its syntax.
  // Handling that takes a deep call for each bracket could run out of stack before getting that
  // far.
  ExpectRefused(std::string(100'000, '[') + std::string(100'000, ']'), "a scene file must be a JSON object",
                "an array 100,000 deep");
  ExpectRefused(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": )" +
                    std::string(100'000, '[') + std::string(100'000, ']') + "}]}]}",
                "field \"label\" of Probe: expected text, got array", "a value 100,000 deep");

  // Objects a prefab brings count where it is placed; prefabs placing prefabs count too.
  WrittenAssets files;
  // Ten levels, with the tower's root as the first of them.
  files.Prefab("tower", R"({"root": )" + NestedObjects(10) + "}");
  // chain0 places chain1 and so on up to chain64, which places chain65, the end: 66 prefabs in a
  // row.
  for (int i = 0; i < 65; ++i)
    files.Prefab("chain" + std::to_string(i),
                 R"({"root": {"prefab": "chain)" + std::to_string(i + 1) + R"("}})");
  files.Prefab("chain65", R"({"root": {"name": "End"}})");
  // short0 jumps in at chain3: itself plus chain3 to chain65 makes 1 + 63 = 64, just within the
  // limit.
  files.Prefab("short0", R"({"root": {"prefab": "chain3"}})");  // 64 prefabs down to the end
  TestWorld deep(files.root());
  const auto tower = [](const std::string& in) { return R"({"root": )" + in + "}"; };
  // Written after the world was made and still found, so prefab files are read when a scene places
  // them. The tower's root takes the place of the innermost object, so it sits at level 55 and its
  // last object at 55 + 9 = 64. From level 56 the last one would be at 65.
  files.Prefab("tower_at55", tower(NestedObjects(55, R"({"prefab": "tower"})")));
  files.Prefab("tower_at56", tower(NestedObjects(56, R"({"prefab": "tower"})")));
  EXPECT_TRUE(deep.LoadText(R"({"objects": [{"prefab": "tower_at55"}]})")) << deep.loader().lastError();
  EXPECT_FALSE(deep.LoadText(R"({"objects": [{"prefab": "tower_at56"}]})"));
  // The error names the file in which the object too deep is written, tower.json, and not the
  // prefab that placed it. Nine steps below /root is the tower's tenth object.
  EXPECT_NE(deep.loader().lastError().find("tower.json: /root/children/0/children/0/children/0/children/0/"
                                           "children/0/children/0/children/0/children/0/children/0: objects "
                                           "nested deeper than 64"),
            std::string::npos)
      << deep.loader().lastError();
  EXPECT_TRUE(deep.LoadText(R"({"objects": [{"prefab": "short0"}]})")) << deep.loader().lastError();
  EXPECT_FALSE(deep.LoadText(R"({"objects": [{"prefab": "chain0"}]})"));
  // chain0 is the first prefab and chain63 the 64th, so the error falls on the placement of
  // chain64 inside chain63.
  EXPECT_NE(deep.loader().lastError().find("chain63.json: /root/prefab: prefabs nested deeper than 64"),
            std::string::npos)
      << deep.loader().lastError();
}

TEST_F(SceneFiles, PrefabsPlacingPrefabsStopAtTheCapsBeforeTheMemoryIsSpent) {
  WrittenAssets files;
  // Each places the next ten times: 10^8 objects from a few kilobytes.
  files.Prefab("fan0", R"({"root": {"name": "Leaf"}})");
  // A level holds ten of the one below plus its own root: fan1 is 11 objects, fan2 is 111 and fan4
  // is 11,111. fan5 would already be 111,111, over the cap of 100,000.
  for (int level = 1; level < 8; ++level) {
    std::string children;
    // The separator is made a std::string because a plain character pointer and a literal cannot
    // be joined with +. Index 0 gets none, which keeps the list valid JSON.
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? ", " : "") + R"({"prefab": "fan)" + std::to_string(level - 1) + R"("})";
    files.Prefab("fan" + std::to_string(level), R"({"root": {"name": "L", "children": [)" + children + "]}}");
  }
  // Few objects, each with a megabyte of name.
  files.Prefab("heavy", R"({"root": {"name": ")" + std::string(1 << 20, 'x') + R"("}})");
  // One placement of heavies brings in heavy ten times, about 10 MiB of file text, though only a
  // single megabyte lies on disk.
  files.Prefab(
      "heavies", R"({"root": {"name": "H", "children": [)" + [] {
        std::string c;
        for (int i = 0; i < 10; ++i) c += std::string(i ? ", " : "") + R"({"prefab": "heavy"})";
        return c;
      }() + "]}}");
  TestWorld fan(files.root());

  EXPECT_FALSE(fan.LoadText(R"({"objects": [{"prefab": "fan7"}]})"));
  EXPECT_NE(fan.loader().lastError().find("the scene builds more than 100000 objects"), std::string::npos)
      << fan.loader().lastError();
  std::string heavies = R"({"objects": [)";
  // Ten times 10 MiB is about 100 MiB, over the cap of 64, with only 110 objects. What counts is
  // each placement, not each different file, and the cap on objects would never catch this.
  for (int i = 0; i < 10; ++i) heavies += std::string(i ? ", " : "") + R"({"prefab": "heavies"})";
  EXPECT_FALSE(fan.LoadText(heavies + "]}"));
  EXPECT_NE(fan.loader().lastError().find("placements add up to more than 64 MiB of prefab files"),
            std::string::npos)
      << fan.loader().lastError();
  // Below both caps at once: 11,111 objects from fan4 plus 11 from heavies, and a little over 10
  // MiB. It also shows that the refusals before it leave the loader usable.
  EXPECT_TRUE(fan.LoadText(R"({"objects": [{"prefab": "fan4"}, {"prefab": "heavies"}]})"))
      << "ten thousand objects and ten megabytes are fine: " << fan.loader().lastError();
}

// Whatever bytes a file holds, the error line stays one printable line of UTF-8 that shows them.
TEST_F(SceneFiles, ErrorLinesShowTheFilesTextEscaped) {
  // Tells whether a line can be shown as it is: no control bytes, which rules out line breaks too,
  // and multi-byte characters that are complete.
  const auto printable = [](std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c < 0x20 || c == 0x7f) return false;
      if (c >= 0x80) {
        // The first byte gives the length: 0xe2 starts three bytes, 0xc3 two. 0x80 to 0xc1 cannot
        // start a character in valid UTF-8 and give 0. The length is checked against the end of
        // the line before the bytes after it are read.
        const std::size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (n == 0 || i + n > line.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
          if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80) return false;
        // One less than the length, because the loop adds the last step itself.
        i += n - 1;
      }
    }
    return true;
  };
  struct Case {
    const char* what;
    std::string json;
    const char* shown;
  };
  const Case cases[] = {
      {"a key with a terminal escape", R"({"objects": [{"name": "A", "col\u001b[2Jour": 1}]})",
       "/objects/0/col\\x1b[2Jour: unknown key \"col\\x1b[2Jour\""},
      {"a component name with a NUL and a bell",
       R"({"objects": [{"name": "A", "components": [{"type": "P\u0000\u0007"}]}]})",
       "unknown component \"P\\x00\\x07\""},
      {"a reference with quotes and backslashes",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "a\"b\\c"}]}]})",
       "dangling reference \"a\\\"b\\\\c\""},
      {"an enumeration value with a C1 control",
       R"({"objects": [{"name": "A", "components": [{"type": "ScreenText", "alignment": "\u009b31m"}]}]})",
       "no value \"\\xc2\\x9b31m\" in this enumeration"},
      {"an override path", R"({"objects": [{"prefab": "crate", "overrides": {"\u001b/x": {}}}]})",
       "/objects/0/overrides/\\x1b~1x: the prefab has no object \"\\x1b/x\""},
      {"bytes that are not UTF-8", "{\"objects\": [{\"name\": \"A\xff\xfe\"}]}", "bad JSON"},
      {"a raw control byte", "{\"objects\": [{\"name\": \"A\x1b\"}]}", "bad JSON"},
  };
  for (const auto& c : cases) {
    ExpectRefused(c.json, c.shown, c.what);
    // ExpectRefused looks only for a part of the line; this checks the rest of it as well.
    EXPECT_TRUE(printable(world.log().lines().back())) << c.what << ": " << world.log().lines().back();
  }
  // Warnings quote the file too, and a name of any length is cut short.
  ASSERT_TRUE(world.LoadText(
      R"({"objects": [{"name": "P", "components": [{"type": "ScreenPicture", "texture": "\u001b)" +
      std::string(5000, 'x') + R"("}]}]})"));
  EXPECT_TRUE(world.log().Contains("no picture named \"\\x1bxxx"));
  EXPECT_TRUE(printable(world.log().lines().back()));
  // The name is 5,001 characters long, so a line under 1,000 bytes proves the cut, and the check
  // before it that the cut line is still printable.
  EXPECT_LT(world.log().lines().back().size(), 1000u);
}

}  // namespace
}  // namespace haul::testing
