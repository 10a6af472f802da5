// What the run report says of the GUI: every control of the last pass, where a script has to
// touch to press it (pixels from the bottom left), turned controls by their bounds; and of
// the links the run asked to open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/RunReport.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

class MenuProbe : public BehaviourOf<MenuProbe> {
 public:
  static void Fields(FieldTable<MenuProbe>&) {}
  void OnGUI() override {
    Gui& gui = engine().gui();
    gui.Box(Rect{0, 0, 400, 300}, "Paused");
    gui.SetNextControlName("resume");
    gui.Button(Rect{100, 50, 200, 40}, "Resume Game");
    const GuiMatrix before = gui.matrix;
    gui.RotateAroundPivot(90, Vec2(50, 50));
    gui.DrawPicture(Rect{0, 40, 100, 20}, engine().resources().LoadPicture("SteeringWheel"));
    gui.matrix = before;
  }
};

TEST(RunReport, ListsTheLastGuiPassInScriptCoordinates) {
  TestWorld w;
  w.registry().Register<MenuProbe>("MenuProbe");
  ASSERT_TRUE(w.LoadText(R"({"objects": [{"name": "Menu", "components": [{"type": "MenuProbe"}]}]})"));
  w.input.screenWidth = 800;
  w.input.screenHeight = 480;
  w.Run(2);
  const nlohmann::json gui = BuildRunReport(w.engine(), 2)["gui"];
  ASSERT_EQ(gui.size(), 3u) << gui.dump();
  EXPECT_EQ(gui[0], (nlohmann::json{{"kind", "box"}, {"text", "Paused"}, {"rect", {0, 180, 400, 300}}}));
  EXPECT_EQ(
      gui[1],
      (nlohmann::json{
          {"kind", "button"}, {"text", "Resume Game"}, {"name", "resume"}, {"rect", {100, 390, 200, 40}}}));
  // A quarter turn about (50, 50) takes the 100 x 20 strip at y 40..60 to x 40..60, y 0..100.
  EXPECT_EQ(gui[2]["kind"], "picture");
  EXPECT_EQ(gui[2]["picture"], "SteeringWheel");
  const auto& r = gui[2]["rect"];
  EXPECT_NEAR(r[0].get<float>(), 40, 1e-3);
  EXPECT_NEAR(r[1].get<float>(), 380, 1e-3);
  EXPECT_NEAR(r[2].get<float>(), 20, 1e-3);
  EXPECT_NEAR(r[3].get<float>(), 100, 1e-3);
}

TEST(RunReport, ListsEveryLinkAskedForWithWhatBecameOfIt) {
  TestWorld w;
  w.engine().SetUrlPolicy(UrlPolicy("https://store.test/?id="));
  w.engine().OpenURL("https://carkit.example/");
  w.engine().OpenURL("market://details?id=com.haul.kit");
  w.engine().OpenURL("file:///etc/passwd");
  const nlohmann::json urls = BuildRunReport(w.engine(), 0)["urls"];
  EXPECT_EQ(urls, nlohmann::json::parse(R"([
    {"url": "https://carkit.example/", "opened": true, "outcome": "wouldOpen", "target": "https://carkit.example/"},
    {"url": "market://details?id=com.haul.kit", "opened": true, "outcome": "wouldOpen",
     "target": "https://store.test/?id=com.haul.kit"},
    {"url": "file:///etc/passwd", "opened": false, "outcome": "refused",
     "reason": "the scheme \"file:\" is not allowed; only https: and market: links open"}])"))
      << urls.dump();
}

}  // namespace
}  // namespace haul::testing
