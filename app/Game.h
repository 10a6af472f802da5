#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "haul/core/Engine.h"
#include "haul/input/InputRecorder.h"
#include "haul/input/InputState.h"
#include "haul/input/ScriptedInput.h"
#include "haul/render/Renderer.h"

namespace haul {

// One run of the game: the services, the engine and the first scene, put together from the
// command line. The headless loop lives here; the windowed one joins it with the window.
class Game {
 public:
  // Returns the process exit code; `out` gets the report, `err` the reasons for a failure.
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

  explicit Game(const Options& options);
  // Loads the first scene; a headless run calls it before RunHeadless.
  bool Start(std::ostream& err);
  int RunHeadless(std::ostream& out, std::ostream& err);

  // Something that plays the game from inside a headless run, as the automatic driver does:
  // before each frame it sees the engine as the last frame left it, hands the frame its input
  // events through `feed` (which goes where a window's or a script's events go), and returns
  // false to end the run before that frame.
  using EventSink = std::function<void(const InputEvent&)>;
  using Player = std::function<bool(long long frame, Engine& engine, const EventSink& feed)>;
  int RunHeadless(std::ostream& out, std::ostream& err, const Player& player);
  // Opens the window, then starts the first scene with the window's size as the screen.
  int RunWindowed(std::ostream& out, std::ostream& err);

  Engine& engine() { return services_.engine(); }

  // Where the game's data is: --assets, $HAUL_ASSETS, next to the program, or the source tree.
  static std::string FindAssets(const std::string& requested);

 private:
  Options options_;
  GameServices services_;
  // Opens --input and --record; false with the reason on `err`.
  bool OpenInputFiles(std::ostream& err);
  // Hands one event to the frame being gathered, and to the recording.
  void Feed(long long frame, const InputEvent& event);
  // The exit code once the run is over: a recording that could not be written fails the run.
  int RecordingOutcome(std::ostream& err, int code) const;
  void FeedScript(long long frame);
  // The game time this frame advances: the step a replayed recording kept for it, else
  // `otherwise`; a recording keeps it.
  float FrameStep(long long frame, float otherwise);
  // Closes the frame's input; says in the log when a flood of touches had to be cut.
  InputSnapshot NextInput(long long frame, float dt);
  // Web requests still running when the run ends are ended at once, so the report lists
  // them as they ended and nothing holds up the exit.
  void EndTransfers();
  Platform platform() const { return options_.platform.value_or(Platform::Desktop); }
  // F3 in a window: the colliders, wheel rays and joints drawn as lines over the world, with the
  // lines the scene's own debug line sources add (waypoints, ...).
  void ToggleWireframe(Renderer& renderer);
  bool wireframe_ = false;

  InputState input_;
  std::optional<ScriptedInput> script_;
  InputRecorder recorder_;
};

}  // namespace haul
