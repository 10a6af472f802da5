/*
 * Replays a level's recorded solution and judges the run by the header of the solution file.
 * ReplaysToItsWin checks the files and the header first and starts the replay only when they fit,
 * then hands the run to WonAsRecorded, which reads its JSON report. LevelsToReplay collects names
 * from the scenes and the solutions alike, so a level that has only one of the two is still listed
 * and fails in ReplaysToItsWin with a message that says which is missing.
 */
#include "levels/SolutionReplay.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "app/Game.h"
#include "levelcheck/LevelScenes.h"

namespace haul::testing {

namespace {

std::string Position(const nlohmann::json& report, const std::string& path) {
  const nlohmann::json* objects =
      report.is_object() && report.contains("objects") ? &report["objects"] : nullptr;
  // Looking up an absent key in a const json object is not allowed, so each key is tested with
  // contains before it is read.
  if (!objects || !objects->contains(path) || !(*objects)[path].contains("position"))
    return "(not in the scene)";
  const auto& p = (*objects)[path]["position"];
  std::ostringstream s;
  s << std::fixed << std::setprecision(2) << "(" << p[0].get<double>() << ", " << p[1].get<double>() << ", "
    << p[2].get<double>() << ")";
  return s.str();
}

std::string Seconds(double s) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << s << " s";
  return out.str();
}

}  // namespace

::testing::AssertionResult WonAsRecorded(const SolutionHeader& header, const LevelRun& run) {
  // The order matters for the message: a program that stopped with an error is reported with its
  // own error text, before anything is said about its report.
  if (run.code != 0)
    return ::testing::AssertionFailure() << "the program stopped with code " << run.code << ": " << run.err;
  if (!run.report.is_object())
    return ::testing::AssertionFailure() << "no report on the last line of the output";
  const nlohmann::json& level = run.report["level"];
  if (!level.is_object())
    return ::testing::AssertionFailure() << "the report has no level section: the scene has no level manager";

  // Collects every difference instead of returning at the first, so one failed replay shows wrong
  // stars and wrong seconds together.
  std::vector<std::string> wrong;
  const std::string outcome = level.value("outcome", "");
  const double seconds = level.value("seconds", 0.0);
  if (outcome == "lost")
    wrong.push_back("lost (\"" + level.value("reason", "") + "\") after " + Seconds(seconds) +
                    " instead of a win");
  else if (outcome != "won")
    wrong.push_back("not ended after " + Seconds(seconds) + ": the script ran out before a win");
  // Stars and seconds are compared only for a win; after a loss they would add lines that say
  // nothing new.
  if (outcome == "won" && level.value("stars", 0) != header.stars)
    wrong.push_back("won " + std::to_string(level.value("stars", 0)) + " stars, the header says " +
                    std::to_string(header.stars));
  // The header has two decimals, so a hundredth either way is allowed, and 1e-9 absorbs
  // floating-point error at the edge. Against 41.23, a run of 41.2205 differs by 0.0095 and
  // passes; 41.25 differs by 0.02 and fails.
  if (outcome == "won" && std::abs(seconds - header.seconds) > 0.01 + 1e-9)
    wrong.push_back("won in " + Seconds(seconds) + ", the header says " + Seconds(header.seconds));
  if (const int endings = level.value("endings", 0); endings > 1)
    wrong.push_back("ended " + std::to_string(endings) + " times: something ended it again after the " +
                    (outcome == "won" ? "win" : "loss"));
  if (wrong.empty()) return ::testing::AssertionSuccess();

  auto failure = ::testing::AssertionFailure() << header.level << ": ";
  for (std::size_t i = 0; i < wrong.size(); ++i) failure << (i ? "; " : "") << wrong[i];
  return failure << "; the truck was at " << Position(run.report, "Truck") << ", the trailer at "
                 << Position(run.report, "Acoplado");
}

::testing::AssertionResult ReplaysToItsWin(const std::string& assets, const std::string& level) {
  const std::filesystem::path scene = std::filesystem::path(assets) / "scenes" / (level + ".json");
  const std::filesystem::path solution = std::filesystem::path(assets) / "solutions" / (level + ".txt");
  // Tested before the solution is opened, so a level with neither file gets this message.
  if (!std::filesystem::is_regular_file(scene))
    return ::testing::AssertionFailure() << solution.string() << ": a solution for a level with no scene";
  std::ifstream in(solution, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << solution.string() << ": the level has no solution file";
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto header = ParseSolutionHeader(text.str(), solution.string(), error);
  if (!header) return ::testing::AssertionFailure() << error;
  if (header->level != level)
    return ::testing::AssertionFailure() << solution.string() << ":1: the header says it is the solution for "
                                         << header->level << ", not " << level;
  return WonAsRecorded(*header, ReplayLevel(assets, level, solution));
}

std::vector<std::string> LevelsToReplay(const std::string& assets) {
  // Keyed by number, so level_2 comes before level_10, which sorting by name would reverse, and a
  // level found in both folders is listed once.
  std::map<int, std::string> levels;
  // The number is used without a test, so LevelScenes must return only names that LevelNumber can
  // read.
  for (const std::string& name : levelcheck::LevelScenes(assets))
    levels[*levelcheck::LevelNumber(name)] = name;
  // A missing solutions folder sets ec instead of throwing; the loop is then skipped and the
  // scenes alone make the list.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(std::filesystem::path(assets) / "solutions", ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".txt") continue;
    const std::string name = it->path().stem().string();
    if (const auto n = levelcheck::LevelNumber(name)) levels[*n] = name;
  }
  std::vector<std::string> out;
  for (auto& [n, name] : levels) out.push_back(name);
  return out;
}

}  // namespace haul::testing
