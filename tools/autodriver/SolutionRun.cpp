/*
 * Plays a level with the automatic driver, records the touches as a solution file, and replays
 * such a file to check it. In Drive, each frame goes from ReadRig to the driver's decision, then
 * to the hands, whose events go to both the game and the recorder. The solution is put together
 * only after a win, since its header needs the stars and the time. Replay then runs the file in a
 * fresh game and compares the outcome with that header.
 */
#include "SolutionRun.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Autodriver.h"
#include "Hands.h"
#include "RigState.h"
#include "SolutionFile.h"
#include "app/Game.h"
#include "haul/input/InputRecorder.h"
#include "level/k_LevelManager.h"

namespace autodriver {

namespace {

// Screen size and platform shape the controls the touches land on, so they must match what
// ReplayLevel passes on its command line. Preferences are kept in memory, as they are in the
// replay.
haul::Options RunOptions(const std::string& scene, const std::string& assets, Screen screen) {
  haul::Options o;
  o.headless = true;
  o.screenWidth = screen.width;
  o.screenHeight = screen.height;
  o.screenGiven = true;
  o.scene = scene;
  o.platform = haul::Platform::Android;
  o.prefsPath = ":memory:";
  o.assets = assets;
  o.noAds = false;
  return o;
}

// A file that cannot be opened reads as empty text; in Replay that shows up as a missing header.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Both star values are taken off the whole time, so the one for three stars is the larger. For
// 41.23 seconds, s is 42: 2 * 42 + 15 = 99 is rounded up to a time of 100, three stars get 100 -
// 49 - 2 = 49 and two stars get 100 - 68 - 4 = 28.
Times SuggestTimes(double seconds) {
  const int s = static_cast<int>(std::ceil(seconds));
  Times t;
  t.time = 5 * static_cast<int>(std::ceil((2.0 * s + 15) / 5));
  t.timeFor3Stars = t.time - static_cast<int>(std::ceil(1.15 * s)) - 2;
  t.timeFor2Stars = t.time - static_cast<int>(std::ceil(1.6 * s)) - 4;
  return t;
}

DriveResult Drive(const Route& route, const std::string& scene, const std::string& assets,
                  const std::string& out, bool verbose, std::ostream& log, Screen screen) {
  DriveResult result;
  haul::Options options = RunOptions(scene, assets, screen);
  const double limit = route.timeLimit > 0 ? route.timeLimit : 600;
  // The time limit becomes a number of frames, with one added because the division is cut down to
  // a whole number.
  options.frames = static_cast<long long>(limit / options.dt) + 1;
  options.framesGiven = true;
  haul::Game game(options);
  std::ostringstream quiet;
  if (!game.Start(quiet)) {
    result.failure = "cannot start: " + quiet.str();
    return result;
  }
  // The touches go to a file of their own during the run, because the header that must stand
  // before them is not known until the end.
  const std::string touches = out + ".touches";
  haul::InputRecorder recorder;
  std::string error;
  if (!recorder.Open(touches, error)) {
    result.failure = error;
    return result;
  }
  Autodriver driver(route);
  Hands hands;
  bool won = false;
  std::string lastDoing;
  // Called with the frame's number and a sink for its events; it returns false when the level has
  // ended or the drive cannot go on.
  const auto player = [&](long long frame, haul::Engine& engine, const haul::Game::EventSink& feed) {
    std::string missing;
    const auto rig = ReadRig(engine, missing);
    if (!rig) {
      result.failure = "the scene has no " + missing;
      return false;
    }
    // The end is checked before the driver decides, so no touch is made or recorded on a frame
    // that finds the level over.
    if (rig->ended) {
      won = rig->won;
      if (!won) result.failure = "the level ended at " + std::to_string(frame) + ": " + rig->reason;
      result.frames = frame;
      return false;
    }
    const Wants wants = driver.Decide(frame, *rig);
    // A failed decision is dropped before the hands act on it.
    if (!driver.failure().empty()) {
      result.failure = "leg " + std::to_string(driver.leg()) + ", frame " + std::to_string(frame) + ": " +
                       driver.failure();
      return false;
    }
    if (verbose && driver.doing() != lastDoing) {
      lastDoing = driver.doing();
      // `lastDoing` is updated even when nothing is logged, so a "leg" text that changes between
      // multiples of 30 frames is not logged later.
      if (frame % 30 == 0 || lastDoing.find("leg") == std::string::npos)
        log << frame << ": " << lastDoing << "\n";
    }
    if (verbose && frame % 60 == 0) {
      char line[256];
      std::snprintf(
          line, sizeof line,
          "%lld: truck (%.2f, %.2f) yaw %.1f v %.2f | trailer axle (%.2f, %.2f) yaw %.1f | wheel %.0f | %s\n",
          frame, rig->rearAxle.x, rig->rearAxle.y, rig->yaw * 57.2958, rig->speed, rig->trailerAxle.x,
          rig->trailerAxle.y, rig->trailerYaw * 57.2958, rig->wheelAngle, driver.doing().c_str());
      log << line;
    }
    // The result of Act is not used: a tap it could not make is not remembered and must be wanted
    // again on a later frame. Each event is recorded under the frame in which the game got it,
    // which lets a replay repeat the timing.
    hands.Act(frame, *rig, wants, [&](const haul::InputEvent& e) {
      feed(e);
      recorder.Record(frame, e);
    });
    return true;
  };
  std::ostringstream report, errors;
  game.RunHeadless(report, errors, player);
  // A recording failure replaces any other message and spoils even a won run, since the touches
  // would be incomplete. The time-limit message is used only when nothing else explains the lack
  // of a win.
  if (!recorder.failure().empty()) result.failure = recorder.failure();
  if (!won && result.failure.empty())
    result.failure = "the level was not won within " + std::to_string(limit) + " s";
  if (!result.failure.empty()) return result;

  haul::SceneObject* manager = game.engine().FindObject("LevelManager");
  const auto* m = manager ? manager->GetComponent<k_LevelManager>() : nullptr;
  result.stars = m ? m->stars() : 0;
  result.seconds = m ? m->drivenSeconds() : 0;

  // The output is opened only now, so a failed drive leaves an earlier solution at this path as it
  // was.
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << SolutionHeaderText({scene, result.stars, result.seconds}) << Read(touches);
  // Closing writes out what is still buffered, so the test of `file` below also catches an error
  // at that last moment.
  file.close();
  std::error_code ec;
  std::filesystem::remove(touches, ec);
  if (!file) result.failure = out + ": cannot be written";
  return result;
}

// An empty `failure` means the replay matched. Stars and seconds are filled in from the run even
// when it did not match.
ReplayResult Replay(const std::string& scene, const std::string& assets, const std::string& file,
                    Screen screen) {
  ReplayResult r;
  const auto header = ParseSolutionHeader(Read(file), file, r.failure);
  if (!header) return r;
  const LevelRun run =
      ReplayLevel(assets, scene, file, std::to_string(screen.width) + "x" + std::to_string(screen.height));
  if (run.code != 0 || !run.report.is_object() || !run.report["level"].is_object()) {
    r.failure = "did not run to a level's end: " + run.err;
    return r;
  }
  const auto& level = run.report["level"];
  r.stars = level.value("stars", 0);
  r.seconds = level.value("seconds", 0.0);
  // The checks go from the gravest to the finest, and the first that fails gives the message. The
  // 0.01 margin covers the header's rounding: 41.234 against 41.23 passes, 41.25 does not.
  if (level.value("outcome", "") != "won")
    r.failure = "did not win: " + level.value("outcome", std::string("?")) + " " +
                level.value("reason", std::string());
  else if (level.value("endings", 0) != 1)
    r.failure = "was ended again after the win";
  else if (r.stars != header->stars || std::abs(r.seconds - header->seconds) > 0.01)
    r.failure = "won differently from its header (" + std::to_string(r.stars) + " stars in " +
                std::to_string(r.seconds) + " s)";
  return r;
}

}  // namespace autodriver
