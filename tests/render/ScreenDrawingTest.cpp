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
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "haul/render/ImageDecoder.h"
#include "haul/render/Renderer.h"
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
  TestWorld& world() { return world_; }

  // Runs frames and reads the last one back.
  bool Frame(int frames = 2) {
    world_.Run(frames);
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

}  // namespace
}  // namespace haul::testing
