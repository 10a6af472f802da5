// What a real window shows: a screen picture where its rectangle says, and the GUI's box and
// picture where theirs say. Runs under Xvfb with Mesa's software renderer when there is no
// display, and reports itself skipped when Xvfb is missing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "haul/input/InputState.h"
#include "haul/input/SdlInput.h"
#include "haul/render/Camera.h"
#include "haul/render/Light.h"
#include "haul/render/MeshRenderer.h"
#include "haul/render/ParticleEmitter.h"
#include "haul/render/PicturePreload.h"
#include "haul/render/Renderer.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/render/Window.h"
#include "haul/render/WorldText.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"
#include "support/WrittenAssets.h"

namespace haul::testing {
namespace {

// Draws a GUI box and a GUI picture every pass, at GUI rectangles (origin top left).
class GuiPanels : public BehaviourOf<GuiPanels> {
 public:
  static void Fields(FieldTable<GuiPanels>&) {}
  void OnGUI() override {
    Gui& gui = engine().gui();
    gui.Box(Rect{400, 40, 160, 100}, "");
    gui.DrawPicture(Rect{400, 300, 120, 80}, engine().resources().LoadPicture("Green"));
  }
};

// Draws a GUI picture in the bottom right corner of whatever screen the GUI pass has.
class GuiCorner : public BehaviourOf<GuiCorner> {
 public:
  static void Fields(FieldTable<GuiCorner>&) {}
  void OnGUI() override {
    Gui& gui = engine().gui();
    const float w = static_cast<float>(gui.width()), h = static_cast<float>(gui.height());
    gui.DrawPicture(Rect{w - 30, h - 30, 30, 30}, engine().resources().LoadPicture("Green"));
  }
};

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int yFromTop) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + yFromTop * s->pitch;
  const Uint8* p = row + x * 4;
  return Rgb{p[0], p[1], p[2]};
}

// The test world with a window of its own, and the renderer drawing the world's engine into
// it. Members go in reverse: the renderer (which leaves the engine) before the window, and
// both before the world.
class WindowScreenshot : public ::testing::Test {
 protected:
  WindowScreenshot() {
    world.registry().Register<GuiPanels>("GuiPanels");
    world.registry().Register<GuiCorner>("GuiCorner");
  }

  // The screenshot as RGBA pixels, its file removed.
  SDL_Surface* Shot(const char* name) {
    const auto png = std::filesystem::temp_directory_path() /
                     ("haul-" + std::string(name) + "-" + std::to_string(::getpid()) + ".png");
    if (!window->SaveScreenshot(png.string(), error)) return nullptr;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    std::filesystem::remove(png);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    return s;
  }

  ::testing::AssertionResult Open(int width, int height) {
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.vsync = false;
    window_ = Window::Open(ws, world.log(), error);
    if (!window_) return ::testing::AssertionFailure() << error;
    renderer_ = Renderer::Create(world.engine(), *window_, world.log(), error);
    if (!renderer_) return ::testing::AssertionFailure() << error;
    world.engine().AddSystem(renderer_.get());
    window = window_.get();
    renderer = renderer_.get();
    return ::testing::AssertionSuccess();
  }

  // One frame, put on the screen when the renderer drew it; whether it did.
  bool Step() {
    world.Run(1);
    const bool drawn = renderer->frameDrawn();
    if (drawn) window->Swap();
    return drawn;
  }

  TestWorld world{std::string(HAUL_TEST_FIXTURES) + "/render/fixtures/assets"};
  std::string error;
  Window* window = nullptr;
  Renderer* renderer = nullptr;

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(WindowScreenshot, PicturesAndGuiLandWhereTheirRectanglesSay) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(640, 480));

  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Picture", "components": [{"type": "ScreenPicture", "texture": "Red", "anchor": [0, 0], "pixelInset": [50, 60, 120, 80]}]},
    {"name": "Panels", "components": [{"type": "GuiPanels"}]}
  ]})"))
      << world.loader().lastError();
  world.input.screenWidth = window->drawableWidth();
  world.input.screenHeight = window->drawableHeight();
  ASSERT_EQ(world.input.screenWidth, 640);
  world.Run(3);
  const auto png =
      std::filesystem::temp_directory_path() / ("haul-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->SaveScreenshot(png.string(), error)) << error;

  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(s->w, 640);
  ASSERT_EQ(s->h, 480);

  const Rgb background = PixelAt(s, 5, 5);
  // The screen picture: 50..170 from the left, 60..140 up from the bottom (y from the top:
  // 340..420). Grey 0.5 at alpha 0.5 is the picture's own colour.
  const Rgb inside = PixelAt(s, 110, 380);
  EXPECT_GT(inside.r, 230);
  EXPECT_LT(inside.g, 25);
  EXPECT_LT(inside.b, 25);
  for (auto [x, y] : {std::pair{45, 380}, {175, 380}, {110, 335}, {110, 425}}) {
    const Rgb out = PixelAt(s, x, y);
    EXPECT_LT(out.r, 200) << "outside the picture at " << x << "," << y;
  }
  // The GUI picture at (400, 300) 120 x 80 from the top left.
  const Rgb green = PixelAt(s, 460, 340);
  EXPECT_GT(green.g, 230);
  EXPECT_LT(green.r, 25);
  const Rgb besideGreen = PixelAt(s, 395, 340);
  EXPECT_LT(besideGreen.g, 200);
  // The GUI box at (400, 40) 160 x 100: a panel unlike the background inside, nothing outside.
  const Rgb box = PixelAt(s, 480, 90);
  const Rgb besideBox = PixelAt(s, 480, 150);
  EXPECT_NE(std::abs(box.r - background.r) + std::abs(box.g - background.g) + std::abs(box.b - background.b),
            0);
  EXPECT_EQ(besideBox.r, background.r);
  EXPECT_EQ(besideBox.g, background.g);
  EXPECT_EQ(besideBox.b, background.b);
  SDL_FreeSurface(s);
  std::filesystem::remove(png);
}

// An idle menu is left on the screen: a flat frame equal to the one shown is not drawn again,
// while any change, a request, or a frame with a camera is.
TEST_F(WindowScreenshot, UnchangedFlatFrameIsLeftOnTheScreen) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(320, 240));
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Picture", "components": [{"type": "ScreenPicture", "texture": "Red", "anchor": [0, 0], "pixelInset": [10, 10, 40, 40]}]},
    {"name": "Label", "components": [{"type": "ScreenText", "text": "Menu", "fontSize": 20}]},
    {"name": "Panels", "components": [{"type": "GuiPanels"}]}
  ]})"))
      << world.loader().lastError();
  world.input.screenWidth = window->drawableWidth();
  world.input.screenHeight = window->drawableHeight();
  EXPECT_TRUE(Step()) << "the first frame";
  Step();  // the window may report itself exposed once it is mapped
  EXPECT_FALSE(Step()) << "nothing changed";
  EXPECT_FALSE(Step());

  world.Get<ScreenPicture>("Picture").color.a = 0.35f;
  EXPECT_TRUE(Step()) << "a tint changed";
  EXPECT_FALSE(Step());
  world.Get<ScreenText>("Label").text = "Menu!";
  EXPECT_TRUE(Step()) << "a text changed";
  EXPECT_FALSE(Step());
  world.input.screenWidth = 400;
  EXPECT_TRUE(Step()) << "the layout size changed";
  EXPECT_FALSE(Step());
  renderer->RequestRedraw();
  EXPECT_TRUE(Step()) << "asked for";
  world.Run(static_cast<int>(Renderer::kRefreshSeconds * 60) + 2);
  // Some frame in that second was drawn again; the next one is not.
  EXPECT_FALSE(Step());

  // A frame left undrawn can still be drawn for a screenshot.
  world.Run(1);
  ASSERT_FALSE(renderer->frameDrawn());
  renderer->Redraw();
  EXPECT_TRUE(renderer->frameDrawn());

  SceneObject* eye = world.engine().CreateObject("Eye");
  eye->AddComponent<Camera>();
  EXPECT_TRUE(Step()) << "a world with a camera";
}

// A 3D menu that holds still is left on the screen too, while anything drawn that moves or
// changes has it drawn again; a flat change over a still world draws the world with it.
TEST_F(WindowScreenshot, UnchangedWorldIsLeftOnTheScreen) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(320, 240));
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "clearFlags": "color", "clearColor": [0, 0, 0, 1]}]},
    {"name": "Sun", "rotation": [40, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Box", "position": [0, 0, 5], "scale": [2, 2, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "materials": [{"color": [1, 0, 0, 1], "unlit": true}]}]},
    {"name": "Slogan", "position": [0, 1.5, 4], "components": [{"type": "WorldText", "text": "Slogan"}]},
    {"name": "Smoke", "position": [3, 0, 5], "components": [{"type": "ParticleEmitter", "emitting": false}]},
    {"name": "Label", "components": [{"type": "ScreenText", "text": "Menu", "fontSize": 20}]}
  ]})"))
      << world.loader().lastError();
  world.input.screenWidth = window->drawableWidth();
  world.input.screenHeight = window->drawableHeight();
  const auto centreIsRed = [&] {
    SDL_Surface* s = Shot("still-world");
    if (!s) return false;
    const Rgb c = PixelAt(s, 160, 120);
    SDL_FreeSurface(s);
    return c.r > 200 && c.g < 60 && c.b < 60;
  };
  EXPECT_TRUE(Step()) << "the first frame";
  Step();  // the window may report itself exposed once it is mapped
  EXPECT_FALSE(Step()) << "nothing changed";
  EXPECT_FALSE(Step());

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the camera turned", [&] { world.Object("Eye").transform().localRotation = Quat(Vec3(0, 0.01f, 0)); }},
      {"the view widened", [&] { world.Get<Camera>("Eye").fieldOfView = 50; }},
      {"a mesh moved", [&] { world.Object("Box").transform().localPosition.x = 0.2f; }},
      {"a colour changed", [&] { world.Get<MeshRenderer>("Box").material().color.g = 0.1f; }},
      {"a world text changed", [&] { world.Get<WorldText>("Slogan").text = "Slogan!"; }},
      {"the sun dimmed", [&] { world.Get<Light>("Sun").intensity = 0.8f; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(Step()) << what;
    EXPECT_FALSE(Step()) << what << ", then nothing";
  }

  // Living particles move every frame.
  world.Get<ParticleEmitter>("Smoke").Emit(5);
  EXPECT_TRUE(Step()) << "particles";
  EXPECT_TRUE(Step()) << "particles, a frame on";

  // Once they are gone, a flat change over the still world draws the world as well.
  world.Run(static_cast<int>(world.Get<ParticleEmitter>("Smoke").lifetime * 60) + 5);
  EXPECT_FALSE(Step());
  world.Get<ScreenText>("Label").text = "Menu!";
  world.Run(1);
  ASSERT_TRUE(renderer->frameDrawn()) << "a text changed";
  EXPECT_TRUE(centreIsRed()) << "the world under the changed text";
  window->Swap();

  // A still world left undrawn is drawn for a screenshot.
  EXPECT_FALSE(Step());
  world.Run(1);
  ASSERT_FALSE(renderer->frameDrawn());
  renderer->Redraw();
  ASSERT_TRUE(renderer->frameDrawn());
  EXPECT_TRUE(centreIsRed()) << "the world drawn for a screenshot";
  window->Swap();

  // A drifting backdrop whose camera asks for 20 pictures a second gets every third frame,
  // while a change of the flat layer shows at once.
  world.Get<Camera>("Eye").framesPerSecond = 20;
  float turn = 0;
  const auto drift = [&] {
    world.Object("Eye").transform().localRotation = Quat(Vec3(0, turn += 0.002f, 0));
  };
  int drawn = 0;
  for (int i = 0; i < 30; ++i) {
    drift();
    drawn += Step() ? 1 : 0;
  }
  EXPECT_GE(drawn, 9);
  EXPECT_LE(drawn, 11);
  drift();
  EXPECT_TRUE(Step()) << "the first frame after the backdrop's last";
  drift();
  world.Get<ScreenText>("Label").text = "Menu?";
  EXPECT_TRUE(Step()) << "a text changed over the drifting backdrop";
}

// The tuning view's lines show over the world, through what stands in front of them.
TEST_F(WindowScreenshot, LinesShowOverTheWorld) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(320, 240));
  // A grey wall 5 m ahead of the eye, and a green line 10 m ahead, behind the wall.
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "clearFlags": "color", "clearColor": [0, 0, 0, 1]}]},
    {"name": "Wall", "position": [0, 0, 5], "scale": [20, 20, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": false}]}
  ]})"))
      << world.loader().lastError();
  world.input.screenWidth = window->drawableWidth();
  world.input.screenHeight = window->drawableHeight();
  renderer->SetLineSource([](std::vector<WorldLine>& out) {
    out.push_back(WorldLine{Vec3(-20, 0, 10), Vec3(20, 0, 10), Color{0, 1, 0, 1}});
  });
  world.Run(2);
  const auto png =
      std::filesystem::temp_directory_path() / ("haul-lines-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->SaveScreenshot(png.string(), error)) << error;
  renderer->SetLineSource(nullptr);
  world.Run(1);
  const auto without =
      std::filesystem::temp_directory_path() / ("haul-nolines-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->SaveScreenshot(without.string(), error)) << error;

  const auto load = [](const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    return s;
  };
  SDL_Surface* with = load(png);
  SDL_Surface* plain = load(without);
  ASSERT_TRUE(with && plain);
  // The line crosses the middle of the picture from side to side.
  int greenRows = 0;
  for (int y = 110; y < 130; ++y) {
    const Rgb p = PixelAt(with, 160, y);
    if (p.g > 200 && p.r < 60 && p.b < 60) ++greenRows;
  }
  EXPECT_GE(greenRows, 1) << "the line over the wall";
  EXPECT_LE(greenRows, 3) << "a thin line";
  const Rgb wall = PixelAt(plain, 160, 120);
  EXPECT_LT(wall.g, 200) << "the wall itself is not green";
  const Rgb above = PixelAt(with, 160, 60);
  EXPECT_LT(above.g, 200);
  SDL_FreeSurface(with);
  SDL_FreeSurface(plain);
}

// A world drawn at half the window's size and stretched over it shows what the full-size one
// does, where it does, with the flat layer on top still drawn at full size.
TEST_F(WindowScreenshot, AWorldDrawnSmallerFillsTheWindowAsAtFullSize) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(320, 240));
  // A white wall over one side of the view, the black clear over the other.
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "clearFlags": "color", "clearColor": [0, 0, 0, 1]},
                                   {"type": "GuiCorner"}]},
    {"name": "Wall", "position": [-10, 0, 5], "scale": [20, 20, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": false,
                     "materials": [{"color": [1, 1, 1], "unlit": true}]}]}
  ]})"))
      << world.loader().lastError();
  world.input.screenWidth = window->drawableWidth();
  world.input.screenHeight = window->drawableHeight();
  renderer->SetWorldScale(1);
  world.Run(2);
  SDL_Surface* full = Shot("world-full");
  renderer->SetWorldScale(0.5f);
  EXPECT_FLOAT_EQ(renderer->worldScale(), 0.5f);
  world.Run(2);
  SDL_Surface* half = Shot("world-half");
  ASSERT_TRUE(full && half) << error;
  ASSERT_EQ(half->w, 320);
  int edges = 0, disagree = 0;
  for (int x = 0; x < 320; ++x) {
    const bool wallFull = PixelAt(full, x, 120).r > 128, wallHalf = PixelAt(half, x, 120).r > 128;
    if (x > 0 && wallFull != (PixelAt(full, x - 1, 120).r > 128)) ++edges;
    if (wallFull != wallHalf) ++disagree;
  }
  EXPECT_EQ(edges, 1) << "the wall covers one side";
  EXPECT_LE(disagree, 2) << "the stretched wall ends where the full-size one does";
  // The corner picture is the flat layer's, drawn into the window at full size: its edge is
  // as sharp in both.
  for (const int x : {288, 290, 300, 319}) {
    const Rgb a = PixelAt(full, x, 225), b = PixelAt(half, x, 225);
    EXPECT_EQ(a.r, b.r) << x;
    EXPECT_EQ(a.g, b.g) << x;
  }
  SDL_FreeSurface(full);
  SDL_FreeSurface(half);
}

// A window resized between two frames shows the next one at its new size: the world fills it,
// a screen picture anchored to a corner and a GUI picture placed from the GUI's size sit in
// their corners. The size comes the way a player's resize does, through the live input.
TEST_F(WindowScreenshot, AResizeReachesTheNextFrame) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(320, 240));
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "clearFlags": "color", "clearColor": [0, 0, 1, 1]}]},
    {"name": "Corner", "components": [{"type": "ScreenPicture", "texture": "Red", "anchor": [1, 1], "pixelInset": [-30, -30, 30, 30]}]},
    {"name": "GuiCorner", "components": [{"type": "GuiCorner"}]}
  ]})"))
      << world.loader().lastError();
  SdlInput sdl({});
  InputState input;
  const auto frame = [&] {
    sdl.Pump([&](const InputEvent& e) { input.Push(e); });
    world.engine().RunFrame(1.0f / 60, input.NextFrame(Platform::Desktop, 1.0f / 60));
  };
  // Swapped as the game loop does: a software GL only looks for a new window size after a swap.
  frame();
  window->Swap();
  frame();
  window->Swap();
  ASSERT_EQ(world.engine().screenWidth(), 320);
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 480, 360);
  frame();
  EXPECT_EQ(world.engine().screenWidth(), 480);
  EXPECT_EQ(world.engine().screenHeight(), 360);
  const auto png =
      std::filesystem::temp_directory_path() / ("haul-resized-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->SaveScreenshot(png.string(), error)) << error;
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(png);
  ASSERT_EQ(s->w, 480);
  ASSERT_EQ(s->h, 360);
  const Rgb red = PixelAt(s, 465, 15), green = PixelAt(s, 465, 345);
  EXPECT_TRUE(red.r > 230 && red.g < 25 && red.b < 25) << "the screen picture in the top right corner";
  EXPECT_TRUE(green.g > 230 && green.r < 25) << "the GUI picture in the bottom right corner";
  for (auto [x, y] : {std::pair{2, 2}, {2, 357}, {440, 180}}) {
    const Rgb clear = PixelAt(s, x, y);
    EXPECT_TRUE(clear.b > 230 && clear.r < 25 && clear.g < 25) << "the world's clear at " << x << "," << y;
  }
  SDL_FreeSurface(s);
}

// Pictures decoded ahead on another thread (as a window run does while its window opens) are
// the ones the first frame shows, texel for texel, and the frame takes them instead of
// decoding its own.
TEST_F(WindowScreenshot, PicturesDecodedAheadShowAsTheFrameWouldDecodeThem) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  ASSERT_TRUE(Open(320, 240));
  const char* scene = R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "clearFlags": "color", "clearColor": [0, 0, 0, 1]}]},
    {"name": "Wall", "position": [0, 0, 5], "scale": [8, 6, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": false,
                     "materials": [{"texture": "Blue", "unlit": true}]}]},
    {"name": "Picture", "components": [{"type": "ScreenPicture", "texture": "Yellow", "anchor": [0, 0], "pixelInset": [20, 20, 90, 50]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "ScreenPicture", "texture": "Red", "anchor": [0, 0], "pixelInset": [0, 0, 9, 9]}]}
  ]})";
  const auto draw = [&](const char* name, bool ahead) -> SDL_Surface* {
    if (!world.LoadText(scene)) return nullptr;
    world.input.screenWidth = window->drawableWidth();
    world.input.screenHeight = window->drawableHeight();
    if (ahead) {
      PicturePreload preload;
      std::thread([&] { preload.Decode(world.engine(), 320, 240); }).join();
      EXPECT_EQ(preload.decoded(), 2) << "the wall's picture and the shown screen picture";
      renderer->TakePictures(preload);
      EXPECT_EQ(preload.decoded(), 0);
    }
    world.Run(1);
    return Shot(name);
  };
  SDL_Surface* ahead = draw("ahead", true);
  // A new scene's pictures are new to the renderer: these are decoded in the frame.
  world.Run(400);
  SDL_Surface* inFrame = draw("in-frame", false);
  ASSERT_TRUE(ahead && inFrame) << error;
  const Rgb yellow = PixelAt(ahead, 60, 195), blue = PixelAt(ahead, 160, 60);
  EXPECT_TRUE(yellow.r > 200 && yellow.g > 200 && yellow.b < 60) << "the screen picture";
  EXPECT_TRUE(blue.b > 200 && blue.r < 60) << "the wall's picture";
  ASSERT_EQ(ahead->h * ahead->pitch, inFrame->h * inFrame->pitch);
  EXPECT_EQ(std::memcmp(ahead->pixels, inFrame->pixels, static_cast<std::size_t>(ahead->h * ahead->pitch)),
            0);
  SDL_FreeSurface(ahead);
  SDL_FreeSurface(inFrame);
}

// The frame takes what was decoded ahead rather than decoding the picture again: here the file
// changes in between, and the frame still shows the picture as it was decoded.
TEST(PicturePreload, TheFirstFrameShowsWhatWasDecodedAhead) {
  HAUL_TEST_NEEDS_DISPLAY(800, 600);
  WrittenAssets assets;
  const auto paint = [&](const char* colour) {
    std::filesystem::create_directories(std::filesystem::path(assets.root()) / "pictures");
    std::ofstream(std::filesystem::path(assets.root()) / "pictures" / "Paint.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill=")"
        << colour << R"("/></svg>)";
  };
  paint("#0000ff");
  TestWorld world(assets.root());
  std::string error;
  WindowSettings ws;
  ws.width = 320;
  ws.height = 240;
  ws.vsync = false;
  std::unique_ptr<Window> window = Window::Open(ws, world.log(), error);
  ASSERT_TRUE(window) << error;
  std::unique_ptr<Renderer> renderer = Renderer::Create(world.engine(), *window, world.log(), error);
  ASSERT_TRUE(renderer) << error;
  world.engine().AddSystem(renderer.get());
  ASSERT_TRUE(world.LoadText(R"({"objects": [
    {"name": "Picture", "components": [{"type": "ScreenPicture", "texture": "Paint", "anchor": [0, 0], "pixelInset": [0, 0, 320, 240]}]}
  ]})"));
  world.input.screenWidth = 320;
  world.input.screenHeight = 240;
  PicturePreload preload;
  preload.Decode(world.engine(), 320, 240);
  paint("#ffff00");
  renderer->TakePictures(preload);
  world.Run(1);
  const auto png =
      std::filesystem::temp_directory_path() / ("haul-ahead-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->SaveScreenshot(png.string(), error)) << error;
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  std::filesystem::remove(png);
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const Rgb middle = PixelAt(s, 160, 120);
  EXPECT_TRUE(middle.b > 200 && middle.r < 60)
      << "blue, as decoded ahead: " << middle.r << "," << middle.g << "," << middle.b;
  SDL_FreeSurface(s);
  world.engine().RemoveSystem(renderer.get());
}

}  // namespace
}  // namespace haul::testing
