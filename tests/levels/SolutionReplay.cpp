#include "levels/SolutionReplay.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
// GCC 12 warns falsely of an uninitialised std::function inside std::regex when it optimises
// with the sanitizers on.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <sstream>

#include "app/Game.h"
#include "levelcheck/LevelScenes.h"

namespace haul::testing {

namespace {

// A line of the text without its line end (a file written on another system may end its
// lines with "\r\n") and trailing blanks.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

std::string At(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

std::string Position(const nlohmann::json& report, const std::string& path) {
  const nlohmann::json* objects =
      report.is_object() && report.contains("objects") ? &report["objects"] : nullptr;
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

std::optional<SolutionHeader> ParseSolutionHeader(std::string_view text, const std::string& file,
                                                  std::string& error) {
  // What made the solution may follow the level, after a comma.
  static const std::regex kSolutionFor(R"(# solution for (level_[0-9]+)(, .*)?)");
  static const std::regex kWon(R"(# won ([0-9]+) stars? in ([0-9]+\.[0-9]{2}) s)");
  std::optional<std::string> level;
  std::optional<std::pair<int, double>> won;
  int number = 0;
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string line(Trimmed(raw));
    if (line.empty()) continue;
    if (line[0] != '#') break;  // the first event: the header is over
    std::smatch m;
    if (line.starts_with("# solution for")) {
      if (!std::regex_match(line, m, kSolutionFor)) {
        error = At(file, number) + "expected \"# solution for level_N\", got " + line;
        return std::nullopt;
      }
      level = m[1];
    } else if (line.starts_with("# won")) {
      if (!std::regex_match(line, m, kWon)) {
        error = At(file, number) + "expected \"# won N stars in SECONDS s\" (two decimals), got " + line;
        return std::nullopt;
      }
      const int stars = std::stoi(m[1].str());
      if (stars < 1 || stars > 3) {
        error = At(file, number) + "a win gives 1 to 3 stars, not " + m[1].str();
        return std::nullopt;
      }
      won = {stars, std::stod(m[2].str())};
    }
  }
  if (!level || !won) {
    error = At(file, 1) + "the header (the comment lines before the first event) has no " +
            (!level ? "\"# solution for level_N\"" : "\"# won N stars in SECONDS s\"") + " line";
    return std::nullopt;
  }
  return SolutionHeader{*level, won->first, won->second};
}

LevelRun ReplayLevel(const std::string& assets, const std::string& level,
                     const std::filesystem::path& solution) {
  std::ostringstream out, err;
  LevelRun run;
  run.code = Game::Main({"--headless", "--scene", level, "--platform", "android", "--input",
                         solution.string(), "--prefs", ":memory:", "--report", "--assets", assets},
                        out, err);
  run.err = err.str();
  // The report is the last line.
  std::string text = out.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (const std::size_t end = text.find_last_of('\n'); end != std::string::npos) text.erase(0, end + 1);
  run.report = nlohmann::json::parse(text, nullptr, false);
  return run;
}

::testing::AssertionResult WonAsRecorded(const SolutionHeader& header, const LevelRun& run) {
  if (run.code != 0)
    return ::testing::AssertionFailure() << "the program stopped with code " << run.code << ": " << run.err;
  if (!run.report.is_object())
    return ::testing::AssertionFailure() << "no report on the last line of the output";
  const nlohmann::json& level = run.report["level"];
  if (!level.is_object())
    return ::testing::AssertionFailure() << "the report has no level section: the scene has no level manager";

  std::vector<std::string> wrong;
  const std::string outcome = level.value("outcome", "");
  const double seconds = level.value("seconds", 0.0);
  if (outcome == "lost")
    wrong.push_back("lost (\"" + level.value("reason", "") + "\") after " + Seconds(seconds) +
                    " instead of a win");
  else if (outcome != "won")
    wrong.push_back("not ended after " + Seconds(seconds) + ": the script ran out before a win");
  if (outcome == "won" && level.value("stars", 0) != header.stars)
    wrong.push_back("won " + std::to_string(level.value("stars", 0)) + " stars, the header says " +
                    std::to_string(header.stars));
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
  std::map<int, std::string> levels;
  for (const std::string& name : levelcheck::LevelScenes(assets))
    levels[*levelcheck::LevelNumber(name)] = name;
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
