/*
 * Writes and reads the comment header of a solution file, and replays such a file by running the
 * game's own entry point inside this process. SolutionHeaderText and ParseSolutionHeader must
 * agree on the wording, because Drive writes with the one and Replay reads with the other.
 * ReplayLevel does not look at the header; comparing the run with it is left to the caller.
 */
#include "SolutionFile.h"

#include <cstdio>
#include <sstream>
#include <vector>

// GCC 12 warns falsely of an uninitialised std::function inside std::regex when it optimises
// with the sanitizers on.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

#include "app/Game.h"

namespace autodriver {

namespace {

// A line of the text without its line end (a file written on another system may end its
// lines with "\r\n") and trailing blanks.
std::string_view Trimmed(std::string_view line) {
  // The patterns below must match a whole line, so a single '\r' left at the end would make a good
  // header line fail.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

std::string At(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

}  // namespace

// The seconds are rounded to two decimals, so 41.234 is written as 41.23 and a reader must allow
// for that difference.
std::string SolutionHeaderText(const SolutionHeader& header) {
  char text[160];
  std::snprintf(text, sizeof text,
                "# solution for %s, made by the automatic driver\n# won %d stars in %.2f s\n",
                header.level.c_str(), header.stars, header.seconds);
  return text;
}

// Reads up to the first line that is neither blank nor a comment. The two header lines may come in
// either order, with other comments between them, and if one is repeated the last counts.
std::optional<SolutionHeader> ParseSolutionHeader(std::string_view text, const std::string& file,
                                                  std::string& error) {
  // What made the solution may follow the level, after a comma.
  static const std::regex kSolutionFor(R"(# solution for (level_[0-9]+)(, .*)?)");
  // Exactly two decimals are required: "41.23" matches, "41.2" does not. "star" is accepted as
  // well as "stars".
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
    // The opening words are tested before the full pattern, so a misspelt header line is reported
    // with its number and not passed over as an ordinary comment.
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
                     const std::filesystem::path& solution, const std::string& screen) {
  std::ostringstream out, err;
  LevelRun run;
  // These arguments must stay in step with RunOptions in SolutionRun.cpp: touches recorded under
  // one setup are replayed under this one.
  std::vector<std::string> args = {"--headless", "--scene",         level,     "--platform", "android",
                                   "--input",    solution.string(), "--prefs", ":memory:",   "--report"};
  if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
  if (!screen.empty()) args.insert(args.end(), {"--screen", screen});
  run.code = haul::Game::Main(args, out, err);
  run.err = err.str();
  // The report is the last line.
  std::string text = out.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // The closing line breaks had to go first; otherwise the last '\n' found would be the one that
  // ends the report, and the report itself would be erased.
  if (const std::size_t end = text.find_last_of('\n'); end != std::string::npos) text.erase(0, end + 1);
  // With exceptions turned off, text that is not JSON gives a discarded value, which callers
  // notice because it is not an object.
  run.report = nlohmann::json::parse(text, nullptr, false);
  return run;
}

}  // namespace autodriver
