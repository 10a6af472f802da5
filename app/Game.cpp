#include "app/Game.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/ProcessAge.h"
#include "app/RunReport.h"
#include "haul/ads/AdvertisementPainter.h"
#include "haul/audio/AudioSystem.h"
#include "haul/input/SdlInput.h"
#include "haul/render/DebugLineSource.h"
#include "haul/render/PicturePreload.h"
#include "haul/render/Renderer.h"
#include "haul/render/Window.h"

// Where an installed program's data is, from the program's folder.
#ifndef HAUL_INSTALLED_ASSETS
#define HAUL_INSTALLED_ASSETS "../share/haul/assets"
#endif

namespace haul {

namespace {

constexpr float kShortestFrame = 1e-6f;  // seconds: a frame advances the game at least this much

std::string FormatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// A phone has no mouse: there it is a finger and nothing else (--phone on a desktop). Elsewhere
// it is also finger 0, so controls that read touches only work with it, headless too.
MouseAsFinger MouseAsFingerFor(Platform platform) {
  const bool phone = platform == Platform::Android || platform == Platform::IPhone;
  return phone ? MouseAsFinger::Only : MouseAsFinger::Also;
}

}  // namespace

std::string Game::FindAssets(const std::string& requested) {
  if (!requested.empty()) return requested;
  if (const char* env = std::getenv("HAUL_ASSETS"); env && *env) return env;
  std::error_code ec;
  const auto installed = ProgramFolder() / HAUL_INSTALLED_ASSETS;
  if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
  return GameServices::SourceAssets();
}

Game::Game(const Options& options)
    : options_(options),
      services_({.assets = FindAssets(options.assets),
                 .prefs = options.prefsPath.empty() ? PreferenceStore::DefaultPath() : options.prefsPath,
                 .ads = !options.noAds,
                 // Only a player's own window run opens links: a replayed script is a test.
                 .openLinks = !options.headless && options.inputFile.empty(),
                 .overrides = options.sets}),
      input_(options.screenWidth, options.screenHeight,
             MouseAsFingerFor(options.platform.value_or(Platform::Desktop))) {
  engine().SetPlatform(options.platform.value_or(Platform::Desktop));
  engine().SetScreenSize(options.screenWidth, options.screenHeight);
  services_.log().Info("data: " + services_.resources().root().string() +
                       " (sounds: " + services_.resources().soundFolder().string() + ")");
}

bool Game::Start(std::ostream& err) {
  const std::string& scene = options_.scene.empty() ? services_.settings().firstScene : options_.scene;
  if (!engine().LoadSceneNow(scene)) {
    err << "haul: cannot start: " << services_.loader().lastError() << "\n";
    return false;
  }
  return true;
}

bool Game::OpenInputFiles(std::ostream& err) {
  std::string error;
  if (!options_.inputFile.empty()) {
    script_ = ScriptedInput::LoadFile(options_.inputFile, error);
    if (!script_) {
      err << "haul: " << error << "\n";
      return false;
    }
  }
  // Opening the recording empties its file: never the script this run replays.
  if (std::error_code ec; !options_.recordFile.empty() && !options_.inputFile.empty() &&
                          std::filesystem::equivalent(options_.recordFile, options_.inputFile, ec)) {
    err << "haul: " << options_.recordFile << ": --record would overwrite the --input script it replays\n";
    return false;
  }
  if (!options_.recordFile.empty() && !recorder_.Open(options_.recordFile, error)) {
    err << "haul: " << error << "\n";
    return false;
  }
  return true;
}

int Game::RecordingOutcome(std::ostream& err, int code) const {
  if (recorder_.failure().empty()) return code;
  err << "haul: " << recorder_.failure() << " (the recording is incomplete)\n";
  return code != 0 ? code : 1;
}

void Game::Feed(long long frame, const InputEvent& event) {
  input_.Push(event);
  if (recorder_.isOpen()) recorder_.Record(frame, event);
}

float Game::FrameStep(long long frame, float otherwise) {
  // A recording's own steps replay the run exactly, real frame times and all.
  const float dt = script_ ? script_->StepForFrame(frame).value_or(otherwise) : otherwise;
  if (recorder_.isOpen()) recorder_.RecordStep(frame, dt);
  return dt;
}

InputSnapshot Game::NextInput(long long frame, float dt) {
  InputSnapshot snapshot = input_.NextFrame(platform(), dt);
  if (const std::size_t dropped = input_.TakeDroppedTouches())
    services_.log().Warning("input: frame " + std::to_string(frame) + ": " + std::to_string(dropped) +
                            " touch events dropped, past the " + std::to_string(InputState::kMaxFingers) +
                            " fingers a screen reports");
  return snapshot;
}

void Game::FeedScript(long long frame) {
  if (!script_) return;
  for (const InputEvent& e : script_->EventsForFrame(frame)) Feed(frame, e);
}

int Game::RunHeadless(std::ostream& out, std::ostream& err) {
  return RunHeadless(out, err, nullptr);
}

int Game::RunHeadless(std::ostream& out, std::ostream& err, const Player& player) {
  if (!OpenInputFiles(err)) return 2;
  // A script says how long it runs: to its last event and two seconds on, to see what it led to.
  const long long frames =
      options_.framesGiven || !script_
          ? options_.frames
          : script_->lastFrame() + 1 + static_cast<long long>(std::ceil(2.0f / options_.dt));
  long long frame = 0;
  const EventSink feed = [this, &frame](const InputEvent& e) { Feed(frame, e); };
  // --realtime: a frame that advances the game to time T starts no sooner than T after the
  // run began (and never rushes to catch up with a frame that ran long).
  auto due = FramePacer::Clock::now();
  for (; frame < frames && !engine().quitRequested(); ++frame) {
    FeedScript(frame);
    if (player && !player(frame, engine(), feed)) break;
    const float dt = FrameStep(frame, options_.dt);
    if (options_.realtime) {
      due = std::max(due, FramePacer::Clock::now() - std::chrono::milliseconds(100));
      std::this_thread::sleep_until(due);
      due += std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(dt));
    }
    services_.RunFrame(dt, NextInput(frame, dt));
  }
  EndTransfers();
  if (options_.report) out << RunReportLine(engine(), frame) << "\n";
  return RecordingOutcome(err, 0);
}

void Game::EndTransfers() {
  engine().web().CancelAll(engine().quitRequested() ? "the game quit" : "the run is over");
}

void Game::ToggleWireframe(Renderer& renderer) {
  wireframe_ = !wireframe_;
  if (!wireframe_) {
    renderer.SetLineSource(nullptr);
    return;
  }
  renderer.SetLineSource([this](std::vector<WorldLine>& out) {
    for (const PhysicsWorld::DebugLine& l : services_.physics().DebugLines())
      out.push_back(WorldLine{l.from, l.to, l.color});
    CollectDebugLines(engine(), out);
  });
}

int Game::RunWindowed(std::ostream& out, std::ostream& err) {
  if (!OpenInputFiles(err)) return 2;
  std::string error;
  WindowSettings ws;
  ws.width = options_.windowWidth;
  ws.height = options_.windowHeight;
  ws.fullscreen = options_.fullscreen;
  ws.vsync = options_.maxFps != 0;
  // The window is the screen: the first scene wakes and starts laid out for it. While the
  // window and its GL come up on this thread, a worker loads the scene for the size the window
  // was asked for, makes its Starts, decodes the pictures its first frame shows and opens the
  // sound device; the frames all run on this thread. A window that comes up at another size
  // (a full screen, a window manager's choice) gets its scene loaded again, for its own size.
  const bool ahead = !ws.fullscreen;
  PicturePreload preload;
  std::optional<AudioSystem> audio;
  bool started = false;
  std::ostringstream startError;
  std::thread loading;
  if (ahead) {
    engine().SetScreenSize(ws.width, ws.height);
    loading = std::thread([&] {
      started = Start(startError);
      if (!started) return;
      engine().StartBeforeFirstFrame();
      preload.Decode(engine(), ws.width, ws.height);
      audio.emplace(engine(), AudioSystem::Output::Device);
    });
  }
  std::unique_ptr<Window> window = Window::Open(ws, services_.log(), error);
  if (loading.joinable()) loading.join();
  if (!window) {
    err << "haul: cannot open a window: " << error << " (--headless runs without one)\n";
    return 1;
  }
  if (ahead && !started) {
    err << startError.str();
    return 1;
  }
  const int width = window->drawableWidth(), height = window->drawableHeight();
  engine().SetScreenSize(width, height);
  input_.Push(InputEvent::ScreenEvent(width, height));
  if ((!ahead || width != ws.width || height != ws.height) && !Start(err)) return 1;
  std::unique_ptr<Renderer> renderer = Renderer::Create(engine(), *window, services_.log(), error);
  if (!renderer) {
    err << "haul: cannot draw: " << error << "\n";
    return 1;
  }
  renderer->SetWorldScale(services_.settings().worldRenderScale);
  renderer->TakePictures(preload);
  engine().AddSystem(renderer.get());
  services_.log().Info("drawing with " + window->rendererName());
  std::unique_ptr<AdvertisementPainter> adPainter =
      AdvertisementPainter::Create(*window, services_.log(), error);
  if (!adPainter) {
    err << "haul: cannot draw: " << error << "\n";
    return 1;
  }
  if (!audio) audio.emplace(engine(), AudioSystem::Output::Device);
  engine().AddSystem(&*audio);

  SdlInput sdl;
  FramePacer pacer(options_.maxFps);
  FrameStats stats;
  // A screenshot run stops after its frames; an ordinary one goes on until closed.
  const long long frames = options_.framesGiven ? options_.frames : options_.screenshot.empty() ? -1 : 60;
  long long frame = 0;
  int code = 0;
  bool shown = false;
  // A scene change asked for in a frame happens at the start of the next; from there to the
  // new scene on the screen is how long a player waits on it.
  FramePacer::Clock::time_point changeBegan;
  bool changing = false;
  for (; frames < 0 || frame < frames; ++frame) {
    const auto workStart = FramePacer::Clock::now();
    if (!engine().pendingScene().empty()) {
      changeBegan = workStart;
      changing = true;
    }
    const bool open = sdl.Pump([&](const InputEvent& e) { Feed(frame, e); });
    FeedScript(frame);
    // With --dt every frame advances the game by that step, so a replay in a window plays out
    // exactly as it does headless, however long the frames take to draw.
    const float real = pacer.NextFrameSeconds();
    const float dt = FrameStep(frame, options_.dtGiven ? options_.dt : std::max(real, kShortestFrame));
    const InputSnapshot snapshot = NextInput(frame, dt);
    if (snapshot.KeyDown(Key::F3) && !services_.ads().holdsScreen()) ToggleWireframe(*renderer);
    const bool gameRan = services_.RunFrame(dt, snapshot);
    const bool last = !open || engine().quitRequested() || (frames >= 0 && frame + 1 == frames);
    const bool shot = last && !options_.screenshot.empty();
    // While an advertisement holds the screen the renderer is not called: the window shows it alone.
    HouseAdvertising& ads = services_.ads();
    const bool drawn = gameRan ? adPainter->DrawOverGame(ads.overlay(), ads.overlaySize(), *renderer, shot)
                               : adPainter->DrawAlone(ads.overlay(), ads.overlaySize(), shot);
    if (shot && !window->SaveScreenshot(options_.screenshot, error)) {
      err << "haul: " << error << "\n";
      code = 1;
    }
    if (drawn) window->Swap();
    if (drawn && !shown) {
      // How long a start takes, from exec to a picture on the screen, for the start-up figures.
      window->Finish();
      shown = true;
      changing = false;
      const double age = ProcessAge::Seconds();
      services_.log().Info("first frame shown " +
                           (age >= 0 ? FormatSeconds(age) + " s after the program started " : "") +
                           "(wall clock " + ProcessAge::WallClock() + ")");
    } else if (drawn && changing) {
      window->Finish();
      const double took = std::chrono::duration<double>(FramePacer::Clock::now() - changeBegan).count();
      changing = false;
      services_.log().Info("scene " + engine().sceneName() + " shown " + FormatSeconds(took * 1000) +
                           " ms after the change to it began");
    }
    // What the first frame did not need, and later frames may, is made once it is shown.
    if (shown) renderer->PrepareWorld();
    const double work = std::chrono::duration<double>(FramePacer::Clock::now() - workStart).count();
    pacer.WaitForNextFrame();
    if (options_.fps)
      if (std::string line = stats.Add(real, work); !line.empty()) services_.log().Info(line);
    if (last) {
      ++frame;
      break;
    }
  }
  engine().RemoveSystem(&*audio);
  engine().RemoveSystem(renderer.get());
  EndTransfers();
  if (options_.report) out << RunReportLine(engine(), frame) << "\n";
  return RecordingOutcome(err, code);
}

int Game::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    err << "haul: " << error << "\n" << UsageText();
    return 2;
  }
  if (options.help) {
    out << UsageText();
    return 0;
  }
  if (!GameSettings::CheckOverrides(options.sets, error)) {
    err << "haul: " << error << "\n" << UsageText();
    return 2;
  }
  Game game(options);
  if (!options.headless) return game.RunWindowed(out, err);
  if (!game.Start(err)) return 1;
  return game.RunHeadless(out, err);
}

}  // namespace haul
