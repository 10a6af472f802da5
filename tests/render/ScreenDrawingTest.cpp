// Drawing in a real window agrees with what the game believes it shows: every screen pixel a
// picture's hit test claims shows that picture, depth beats scene order, hidden pictures leave
// no trace, and the world camera puts +x on the right with the sky above. Without a display
// each test runs itself again under xvfb-run (Mesa's software renderer); without xvfb-run it
// is reported skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "haul/render/ImageDecoder.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/Renderer.h"
#include "haul/render/RuntimeMesh.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/Window.h"
#include "haul/ui/UiImage.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// A GUI box drawn every pass, so the frame has a GUI layer over the pictures.
class GuiBoxProbe : public BehaviourOf<GuiBoxProbe> {
 public:
  Rect rect;
  static void Fields(FieldTable<GuiBoxProbe>& t) { t.Field("rect", &GuiBoxProbe::rect); }
  void OnGUI() override { engine().gui().Box(rect, ""); }
};

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool Near(Rgb o, int slack = 8) const {
    return std::abs(r - o.r) <= slack && std::abs(g - o.g) <= slack && std::abs(b - o.b) <= slack;
  }
};
std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// A window and a renderer on a TestWorld with the render fixtures, and the frame read back.
class Drawn {
 public:
  explicit Drawn(const std::string& scene)
      : world_(std::string(HAUL_TEST_FIXTURES) + "/render/fixtures/assets") {
    world_.registry().Register<GuiBoxProbe>("GuiBoxProbe");
    world_.Load(scene);
    std::string error;
    WindowSettings ws;
    ws.width = 640;
    ws.height = 360;
    ws.vsync = false;
    window_ = Window::Open(ws, world_.log(), error);
    if (!window_) {
      ADD_FAILURE() << error;
      return;
    }
    renderer_ = Renderer::Create(world_.engine(), *window_, world_.log(), error);
    if (!renderer_) {
      ADD_FAILURE() << error;
      return;
    }
    world_.engine().AddSystem(renderer_.get());
    world_.input.screenWidth = window_->drawableWidth();
    world_.input.screenHeight = window_->drawableHeight();
  }
  ~Drawn() {
    renderer_.reset();  // before the window and its context
  }

  bool ok() const { return renderer_ != nullptr; }
  Renderer& renderer() { return *renderer_; }
  TestWorld& world() { return world_; }

  // Runs frames, each drawn even when it matches the one before (these tests count what a
  // frame draws), and reads the last one back.
  bool Frame(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      renderer_->RequestRedraw();
      world_.Run(1);
    }
    const auto png =
        std::filesystem::temp_directory_path() / ("haul-render-" + std::to_string(::getpid()) + ".png");
    std::string error;
    if (!window_->SaveScreenshot(png.string(), error)) {
      ADD_FAILURE() << error;
      return false;
    }
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(png);
    if (!ImageDecoder().Decode(bytes, shot_, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return true;
  }
  const DecodedImage& shot() const { return shot_; }
  int width() const { return shot_.width; }
  int height() const { return shot_.height; }
  // The pixel at (x, y) counted from the bottom left, as screen pictures and touches count.
  Rgb At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(shot_.height - 1 - y) * static_cast<std::size_t>(shot_.width) +
         static_cast<std::size_t>(x)) *
        4;
    return Rgb{shot_.rgba[i], shot_.rgba[i + 1], shot_.rgba[i + 2]};
  }

 private:
  TestWorld world_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  DecodedImage shot_;
};

TEST(ScreenDrawing, EveryPixelAHitTestClaimsShowsThatPicture) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("screen");
  ASSERT_TRUE(d.ok());
  ASSERT_TRUE(d.Frame());
  ASSERT_EQ(d.width(), 640);
  ASSERT_EQ(d.height(), 360);
  auto& red = d.world().Get<ScreenPicture>("Red");
  auto& blue = d.world().Get<ScreenPicture>("Blue");
  auto& hidden = d.world().Get<ScreenPicture>("Hidden");

  // Pixel centres on a grid; the first pixel row of a rectangle's edge may be blended, so
  // points within two pixels of an edge are left out.
  const auto nearEdge = [](const Rect& r, float x, float y) {
    const auto close = [](float a, float b) { return std::abs(a - b) < 2.0f; };
    return close(x, r.x) || close(x, r.x + r.width) || close(y, r.y) || close(y, r.y + r.height);
  };
  int checked = 0;
  for (int y = 4; y < 360; y += 8)
    for (int x = 4; x < 640; x += 8) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (nearEdge(red.ScreenRect(), p.x, p.y) || nearEdge(blue.ScreenRect(), p.x, p.y)) continue;
      const Rgb pixel = d.At(x, y);
      if (blue.HitTest(p)) {
        EXPECT_TRUE(pixel.Near(kBlue))
            << "blue, drawn above red by its depth, at " << x << "," << y << ": " << pixel;
      } else if (red.HitTest(p)) {
        EXPECT_TRUE(pixel.Near(kRed)) << "red at " << x << "," << y << ": " << pixel;
      } else {
        EXPECT_FALSE(pixel.Near(kRed) || pixel.Near(kBlue))
            << "no picture at " << x << "," << y << ": " << pixel;
      }
      ++checked;
    }
  EXPECT_GT(checked, 3000);

  // The disabled yellow picture is neither hit nor drawn: the camera's green shows through.
  EXPECT_FALSE(hidden.HitTest(Vec2(320, 280)));
  EXPECT_TRUE(d.At(320, 280).Near(kGreen)) << d.At(320, 280);

  // A quarter of the tint's alpha: half see-through red over the green.
  const Rgb faded = d.At(640 - 80, 360 - 70);
  EXPECT_TRUE(faded.Near(Rgb{128, 128, 0}, 12)) << faded;

  // Switched on, the yellow picture shows above everything (depth 5).
  hidden.SetEnabled(true);
  ASSERT_TRUE(d.Frame(1));
  EXPECT_TRUE(d.At(320, 280).Near(Rgb{255, 255, 0})) << d.At(320, 280);
}

// A picture that came over the web: decoded and checked in memory, shown like a file's.
TEST(ScreenDrawing, APictureDecodedInMemoryShowsAsItsPixels) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("screen");
  ASSERT_TRUE(d.ok());
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/render/fixtures/six_pixels.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  Picture picture;
  std::string error;
  ASSERT_TRUE(ImageDecoder().DecodePicture(bytes, "downloaded", picture, error)) << error;
  auto& shown = d.world().Get<ScreenPicture>("Hidden");  // 80 x 80 pixels from (280, 240)
  shown.texture = picture;
  shown.SetEnabled(true);
  ASSERT_TRUE(d.Frame());
  // The middle of each of its six pixels, stretched: red, green, blue over white, black and
  // a see-through one that lets the camera's green through.
  const float w = 80.0f / 3, h = 40;
  const Rgb expected[2][3] = {{kRed, kGreen, kBlue}, {Rgb{255, 255, 255}, Rgb{0, 0, 0}, kGreen}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      const int x = static_cast<int>(280 + w * (static_cast<float>(column) + 0.5f));
      const int y = static_cast<int>(240 + h * (1.5f - static_cast<float>(row)));
      EXPECT_TRUE(d.At(x, y).Near(expected[row][column], 16)) << column << "," << row << ": " << d.At(x, y);
    }
  EXPECT_FALSE(d.world().log().Contains("cannot draw picture"));
}

// The retained UI's pictures: drawn the right way up, turned about their middle as their
// corners say, and among the screen pictures by depth.
TEST(ScreenDrawing, RetainedUiPicturesTurnAndTakeTheirDepthAmongScreenPictures) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("turned");
  ASSERT_TRUE(d.ok());
  ASSERT_TRUE(d.Frame());
  const Rgb kYellow{255, 255, 0}, kBlack{0, 0, 0};
  struct Spot {
    const char* what;
    int x, y;
    Rgb colour;
  };
  const Spot spots[] = {
      {"upright: red top left", 60, 280, kRed},
      {"upright: blue top right", 140, 280, kBlue},
      {"upright: yellow bottom left", 60, 240, kYellow},
      {"upright: black bottom right", 140, 240, kBlack},
      // A quarter turn counter-clockwise about (400, 150): the top left comes to the bottom left.
      {"turned: red bottom left", 375, 100, kRed},
      {"turned: blue top left", 375, 200, kBlue},
      {"turned: yellow bottom right", 425, 100, kYellow},
      {"turned: black top right", 425, 200, kBlack},
      {"turned: blue beside the picture over it", 385, 220, kBlue},
      {"turned: the picture's old ends are bare", 320, 150, kGreen},
      {"turned: its old ends are bare on the right too", 480, 150, kGreen},
      {"a screen picture of higher depth over it", 360, 180, kRed},
      {"it over a screen picture of lower depth", 375, 60, kRed},
      {"the lower picture beside it", 320, 40, kYellow},
  };
  for (const Spot& s : spots)
    EXPECT_TRUE(d.At(s.x, s.y).Near(s.colour, 12)) << s.what << ": " << d.At(s.x, s.y);

  // What its corners say is where it is drawn: just inside each, its own colour.
  const auto& turned = d.world().Get<UiImage>("Turned");
  const auto corners = turned.Corners();
  const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  const Rgb atCorners[4] = {kYellow, kRed, kBlue, kBlack};  // bottom left, top left, ... unturned
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec2 p = corners[i] + (middle - corners[i]) * 0.1f;
    EXPECT_TRUE(d.At(static_cast<int>(p.x), static_cast<int>(p.y)).Near(atCorners[i], 12)) << "corner " << i;
  }
}

TEST(WorldDrawing, CameraShowsPlusXOnTheRightTheSkyAboveAndTheGroundBelow) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("world");
  ASSERT_TRUE(d.ok());
  ASSERT_TRUE(d.Frame());
  // Unlit boxes 10 m ahead: red at x = +3, blue at x = -3.
  EXPECT_TRUE(d.At(320 + 90, 180).Near(kRed)) << d.At(320 + 90, 180);
  EXPECT_TRUE(d.At(320 - 90, 180).Near(kBlue)) << d.At(320 - 90, 180);
  // Sky above: bright and bluish, lighter towards the horizon. Ground below: the grass.
  const Rgb top = d.At(320, 350), low = d.At(320, 200), ground = d.At(320, 20);
  EXPECT_GT(top.b, top.r + 40) << top;
  EXPECT_GT(low.r + low.g + low.b, top.r + top.g + top.b) << low << " " << top;
  EXPECT_GT(ground.g, ground.r + 40) << ground;
  EXPECT_GT(ground.g, ground.b + 40) << ground;
}

// A texture's offset slides the picture across its surface, a whole picture per unit: the
// halves of a red and blue picture swap at half a unit, and far along the scroll they still
// do, as a scrolling poster's offset grows without end.
TEST(WorldDrawing, ATextureOffsetSlidesThePictureAcrossItsSurface) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("poster");
  ASSERT_TRUE(d.ok());
  Material& m = d.world().Get<MeshRenderer>("Poster").material();
  const auto halves = [&](Vec2 offset) {
    m.offset = offset;
    EXPECT_TRUE(d.Frame());
    return std::pair{d.At(320 - 60, 180), d.At(320 + 60, 180)};
  };
  const auto [left, right] = halves(Vec2(0, 0));
  ASSERT_TRUE((left.Near(kRed) && right.Near(kBlue)) || (left.Near(kBlue) && right.Near(kRed)))
      << left << " " << right;
  for (const Vec2 offset : {Vec2(0.5f, 0), Vec2(0.5f, 0.25f), Vec2(1800.5f, -3)}) {
    const auto [l, r] = halves(offset);
    EXPECT_TRUE(l.Near(right) && r.Near(left)) << offset.x << "," << offset.y << ": " << l << " " << r;
  }
  const auto [l, r] = halves(Vec2(2, 7));
  EXPECT_TRUE(l.Near(left) && r.Near(right)) << "whole pictures: " << l << " " << r;
}

// Skid marks as the car lays them: one object named "Mark" per wheel per step, each with a
// small strip of its own, all of one wheel in one material. Corners in world space on an
// object at the origin; some marks instead sit on a turned and stretched object of their own,
// with their corners in that object's space (the painted ones tilted, so the sun lights them
// by their turned normals).
class Marks {
 public:
  explicit Marks(Engine& engine) : engine_(engine) {
    skid_.color = Color{0.08f, 0.08f, 0.09f, 0.7f};
    paint_.color = Color{0.5f, 0.45f, 0.45f, 1};
    paint_.texture = engine.resources().LoadPicture("Halves");
    paint_.tiling = Vec2(2, 1);
  }

  // A strip of `count` marks along z from `start`, in the paint when `painted`.
  void Lay(Vec3 start, int count, bool painted) {
    for (int i = 0; i < count; ++i)
      Add(start + Vec3(0.05f * static_cast<float>(i % 5), 0, 0.45f * static_cast<float>(i)), painted);
  }
  RuntimeMesh* Add(Vec3 at, bool painted) {
    SceneObject* o = engine_.CreateObject("Mark");
    auto* mesh = o->AddComponent<RuntimeMesh>();
    mesh->material = painted ? paint_ : skid_;
    const float w = 0.3f, l = 0.45f;
    Vec3 base = at + Vec3(0, 0.01f, 0);
    ++made_;
    if (made_ % 7 == 0 || (painted && made_ % 3 == 1)) {
      o->transform().localPosition = base;
      o->transform().localRotation = EulerDegrees(painted ? Vec3(-40, 25, 30) : Vec3(0, 25, 0));
      o->transform().localScale = Vec3(1.5f, 1, 0.7f);
      base = Vec3(0);
    }
    mesh->SetVertices(
        {base + Vec3(w, 0, 0), base + Vec3(-w, 0, 0), base + Vec3(-w, 0, l), base + Vec3(w, 0, l)});
    mesh->SetUVs({Vec2(1, 0), Vec2(0, 0), Vec2(0, 1), Vec2(1, 1)});
    if (painted && made_ % 3 == 0)
      mesh->SetColors(
          {Color{1, 0.5f, 0.5f, 1}, Color{1, 1, 1, 1}, Color{0.5f, 1, 0.5f, 1}, Color{1, 1, 1, 1}});
    if (made_ % 5 == 0) mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 1, 0)));
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    return mesh;
  }

 private:
  Engine& engine_;
  Material skid_, paint_;
  int made_ = 0;
};

// How far two frames differ: the share of pixels with some channel off by more than `slack`.
double Differing(const DecodedImage& a, const DecodedImage& b, int slack) {
  if (a.width != b.width || a.height != b.height) return 1;
  std::size_t off = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > slack) {
        ++off;
        break;
      }
  return static_cast<double>(off) / static_cast<double>(a.rgba.size() / 4);
}

// Small run-time meshes that look alike are drawn in one call per look, and the frame is the
// one they make drawn each on its own: see-through and solid, pictured, vertex-coloured, lit,
// in the crate's shadow, turned and stretched. The batch's vertices go to the GL again only
// when a mark comes, goes, moves or changes.
TEST(WorldDrawing, SmallRunTimeMeshesThatLookAlikeAreDrawnTogetherAsEachWasAlone) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("marks");
  ASSERT_TRUE(d.ok());
  Engine& engine = d.world().engine();
  Marks marks(engine);
  marks.Lay(Vec3(-1.5f, 0, -6), 40, false);
  marks.Lay(Vec3(1.5f, 0, -6), 40, false);
  marks.Lay(Vec3(0, 0, -6.5f), 30, true);
  const Renderer::Stats& stats = d.renderer().stats();
  const auto compare = [&](const char* when, int looks) {
    d.renderer().SetMeshBatching(true);
    ASSERT_TRUE(d.Frame(1));
    const DecodedImage batched = d.shot();
    const int batchedCalls = stats.drawCalls;
    EXPECT_EQ(stats.batchedMeshes, 110) << when;
    d.renderer().SetMeshBatching(false);
    ASSERT_TRUE(d.Frame(1));
    EXPECT_EQ(stats.batchedMeshes, 0) << when;
    EXPECT_EQ(stats.drawCalls - batchedCalls, 110 - looks) << when << ": a call for each look";
    EXPECT_LT(Differing(batched, d.shot(), 2), 0.001) << when;
    EXPECT_LT(Differing(batched, d.shot(), 24), 0.0002) << when;
  };
  compare("laid", 2);

  d.renderer().SetMeshBatching(true);
  ASSERT_TRUE(d.Frame(2));
  ASSERT_TRUE(d.Frame(1));
  EXPECT_EQ(stats.batchUpdates, 0) << "nothing changed";
  const auto updatedAfter = [&](const auto& change) {
    change();
    EXPECT_TRUE(d.Frame(1));
    const int n = stats.batchUpdates;
    EXPECT_TRUE(d.Frame(1));
    EXPECT_EQ(stats.batchUpdates, 0) << "and not again";
    return n;
  };
  std::vector<SceneObject*> laid;
  for (const auto& root : engine.roots())
    if (root->name() == "Mark") laid.push_back(root.get());
  EXPECT_EQ(updatedAfter([&] { laid[3]->transform().localPosition += Vec3(0, 0, 0.1f); }), 1) << "moved";
  EXPECT_EQ(updatedAfter([&] {
              auto* m = laid[5]->GetComponent<RuntimeMesh>();
              std::vector<Vec3> v = m->vertices();
              v[2].x -= 0.1f;
              m->SetVertices(v);
            }),
            1)
      << "changed";
  EXPECT_EQ(updatedAfter([&] {
              // Grown by a second quad: it no longer fits its old place.
              auto* m = laid[7]->GetComponent<RuntimeMesh>();
              std::vector<Vec3> v = m->vertices();
              v.push_back(v[2] + Vec3(0, 0, 0.3f));
              v.push_back(v[3] + Vec3(0, 0, 0.3f));
              std::vector<Vec2> uv = m->uvs();
              uv.push_back(Vec2(0, 0));
              uv.push_back(Vec2(1, 0));
              m->SetVertices(v);
              m->SetUVs(uv);
              m->SetTriangles({0, 1, 2, 2, 3, 0, 3, 2, 4, 4, 5, 3});
            }),
            1)
      << "grown";
  EXPECT_EQ(updatedAfter([&] { engine.Destroy(laid[0]); }), 1) << "gone";
  EXPECT_EQ(updatedAfter([&] { marks.Add(Vec3(-1.5f, 0, 8), false); }), 1) << "come";
  EXPECT_EQ(updatedAfter([&] { laid[80]->GetComponent<RuntimeMesh>()->material.color.g = 0.3f; }), 2)
      << "gone to a look of its own";
  // A mark that goes and one that comes in the same frame, perhaps where the old one lived.
  EXPECT_EQ(updatedAfter([&] {
              engine.Destroy(laid[10]);
              marks.Add(Vec3(-0.5f, 0, 7), false);
            }),
            1);
  compare("after the changes", 3);

  // A wheel skidding on: every frame the oldest mark goes and a new one comes. The batch
  // takes the changes in place, and is built again whole only now and then.
  d.renderer().SetMeshBatching(true);
  ASSERT_TRUE(d.Frame(1));
  int rebuilds = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Destroy(laid[20 + i]);
    marks.Add(Vec3(1.5f, 0, -6 + 18 + 0.45f * static_cast<float>(i)), false);
    ASSERT_TRUE(d.Frame(1));
    EXPECT_EQ(stats.batchUpdates, 1);
    rebuilds += stats.batchRebuilds;
  }
  EXPECT_LE(rebuilds, 2);
  compare("skidding on", 3);
}

// The renderer keeps what it found to draw from one frame to the next while the scene stays
// as it is; whatever changes what is drawn (a component turned off or on, an object hidden or
// shown, one made or destroyed) shows in the next frame.
TEST(WorldDrawing, WhatIsDrawnFollowsTheScenesChangesFromFrameToFrame) {
  HAUL_TEST_NEEDS_DISPLAY(1280, 720);
  Drawn d("marks");
  ASSERT_TRUE(d.ok());
  Engine& engine = d.world().engine();
  Marks marks(engine);
  marks.Lay(Vec3(-1.5f, 0, -6), 10, false);
  d.renderer().SetMeshBatching(false);
  const Renderer::Stats& stats = d.renderer().stats();
  ASSERT_TRUE(d.Frame(1));
  const int all = stats.drawCalls;
  std::vector<SceneObject*> laid;
  for (const auto& root : engine.roots())
    if (root->name() == "Mark") laid.push_back(root.get());
  ASSERT_EQ(laid.size(), 10u);
  struct Step {
    const char* what;
    std::function<void()> change;
    int calls;  // drawn after it, against all ten
  };
  const std::vector<Step> steps = {
      {"mesh off", [&] { laid[1]->GetComponent<RuntimeMesh>()->SetEnabled(false); }, -1},
      {"object hidden", [&] { laid[2]->SetActive(false); }, -2},
      {"the same again", [] {}, -2},
      {"mesh on", [&] { laid[1]->GetComponent<RuntimeMesh>()->SetEnabled(true); }, -1},
      {"object shown", [&] { laid[2]->SetActive(true); }, 0},
      {"one made", [&] { marks.Add(Vec3(1.5f, 0, 6), false); }, 1},
      {"one destroyed", [&] { engine.Destroy(laid[4]); }, 0},
  };
  for (const Step& s : steps) {
    s.change();
    ASSERT_TRUE(d.Frame(1));
    EXPECT_EQ(stats.drawCalls - all, s.calls) << s.what;
  }
}

}  // namespace
}  // namespace haul::testing
