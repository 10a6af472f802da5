#include "app/Game.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/ComponentCatalog.h"
#include "app/RunReport.h"
#include "haul/input/InputRecorder.h"
#include "haul/input/ScriptedInput.h"

#ifndef HAUL_SOURCE_ASSETS
#define HAUL_SOURCE_ASSETS "assets"
#endif

namespace haul {

namespace {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The scene the game opens with, from the settings file; the practice yard without one.
std::string FirstScene(const Resources& resources, Log& log) {
  const auto path = resources.root() / "settings.json";
  std::ifstream in(path);
  if (!in) return "level_0";
  const auto settings = nlohmann::json::parse(in, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    log.Warning(path.string() + ": not a JSON object; starting in level_0");
    return "level_0";
  }
  const auto it = settings.find("firstScene");
  if (it == settings.end() || !it->is_string()) return "level_0";
  return it->get<std::string>();
}

}  // namespace

std::string Game::FindAssets(const std::string& requested) {
  if (!requested.empty()) return requested;
  if (const char* env = std::getenv("HAUL_ASSETS"); env && *env) return env;
  std::error_code ec;
  const auto installed = ProgramFolder() / ".." / "share" / "haul" / "assets";
  if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
  return HAUL_SOURCE_ASSETS;
}

Game::Game(const Options& options)
    : options_(options),
      resources_(FindAssets(options.assets)),
      input_(options.screenWidth, options.screenHeight) {
  prefs_ = PreferenceStore::Open(
      options.prefsPath.empty() ? PreferenceStore::DefaultPath() : options.prefsPath, log_);
  RegisterAllComponents(registry_);
  loader_ = std::make_unique<SceneLoader>(registry_, resources_, log_);
  engine_ = std::make_unique<Engine>(log_, *prefs_, resources_, *loader_);
  engine_->SetPlatform(options.platform.value_or(Platform::Desktop));
  engine_->SetScreenSize(options.screenWidth, options.screenHeight);
}

bool Game::Start(std::ostream& err) {
  const std::string scene = options_.scene.empty() ? FirstScene(resources_, log_) : options_.scene;
  if (!engine_->LoadSceneNow(scene)) {
    err << "haul: cannot start: " << loader_->lastError() << "\n";
    return false;
  }
  return true;
}

int Game::RunHeadless(std::ostream& out, std::ostream& err) {
  std::optional<ScriptedInput> script;
  if (!options_.inputFile.empty()) {
    std::string error;
    script = ScriptedInput::LoadFile(options_.inputFile, error);
    if (!script) {
      err << "haul: " << error << "\n";
      return 2;
    }
  }
  InputRecorder recorder;
  const bool recording = !options_.recordFile.empty();
  if (recording) {
    std::string error;
    if (!recorder.Open(options_.recordFile, error)) {
      err << "haul: " << error << "\n";
      return 2;
    }
  }
  const Platform platform = options_.platform.value_or(Platform::Desktop);
  long long frame = 0;
  for (; frame < options_.frames && !engine_->quitRequested(); ++frame) {
    if (script)
      for (const InputEvent& e : script->EventsForFrame(frame)) {
        input_.Push(e);
        if (recording) recorder.Record(frame, e);
      }
    engine_->RunFrame(options_.dt, input_.NextFrame(platform, options_.dt));
  }
  if (options_.report) out << BuildRunReport(*engine_, frame).dump() << "\n";
  return 0;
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
  if (!options.headless) {
    // The window arrives with the drawing layer; until then every run is headless.
    err << "haul: this build has no window yet; running headless for " << options.frames << " frames\n";
  }
  Game game(options);
  if (!game.Start(err)) return 1;
  return game.RunHeadless(out, err);
}

}  // namespace haul
