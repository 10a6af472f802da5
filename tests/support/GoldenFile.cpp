/*
 * Keeps a run of the game as a text file of one hash per step, and later checks a new run against
 * it. RecordedOrCompared chooses between the two by the environment: it either writes the file or
 * matches the steps with it. WriteGolden and ReadGolden share one format, "#" note lines between
 * "STEP HASH" lines, so a change to one needs the same change in the other. SameRun compares two
 * runs in memory and needs no file.
 */
#include "support/GoldenFile.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace haul::testing {

namespace {

// Zero-padded to 16 digits, so 255 gives 00000000000000ff; ReadGolden refuses a hash of any other
// length. The 17th byte holds the terminator.
std::string Hex(std::uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return text;
}

struct GoldenLine {
  std::uint64_t hash;
  std::string lastNote;  // the nearest note above it
};

// Reads the hash lines in order; false with `error` set when a line is neither a note nor
// "STEP HASH" with the steps counted from 0.
bool ReadGolden(std::istream& in, std::vector<GoldenLine>& lines, std::string& error) {
  std::string text, note;
  for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
    if (text.empty()) continue;
    if (text[0] == '#') {
      note = text;
      continue;
    }
    std::istringstream fields(text);
    std::size_t step = 0;
    std::string hex, extra;
    // A third word fails the line, and so does a step number other than the count read so far,
    // which catches missing, repeated or swapped steps.
    const bool wellFormed = (fields >> step >> hex) && !(fields >> extra) && step == lines.size() &&
                            hex.size() == 16 &&
                            hex.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!wellFormed) {
      error = "line " + std::to_string(lineNumber) + " is not \"STEP HASH\" for step " +
              std::to_string(lines.size()) + ": " + text;
      return false;
    }
    lines.push_back({std::strtoull(hex.c_str(), nullptr, 16), note});
  }
  return true;
}

std::string HowToRecord(const std::string& path) {
  return "re-record it with " + std::string(kRecordGolden) + "=1 only when play is meant to change (" +
         std::filesystem::path(path).filename().string() + ")";
}

}  // namespace

bool RecordingGolden() {
  const char* value = std::getenv(kRecordGolden);
  // Unset, empty and "0" all mean compare; any other value records, even "false".
  return value && *value && std::string_view(value) != "0";
}

void WriteGolden(const std::string& path, const std::string& header, const std::vector<RecordedStep>& steps,
                 int noteEvery) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path);
  std::istringstream lines(header);
  // Each header line gets its own "# ", since ReadGolden would reject a bare one.
  for (std::string line; std::getline(lines, line);) out << "# " << line << "\n";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Step 0 always gets a note. With noteEvery 10, a difference at step 17 is reported with the
    // note recorded for step 10. Zero would divide by zero here.
    if (i % static_cast<std::size_t>(noteEvery) == 0) out << "# " << i << ": " << steps[i].note << "\n";
    out << i << " " << Hex(steps[i].hash) << "\n";
  }
  if (!out) ADD_FAILURE() << "could not write " << path;
}

::testing::AssertionResult MatchesGolden(const std::string& path, const std::vector<RecordedStep>& steps) {
  std::ifstream in(path);
  if (!in)
    return ::testing::AssertionFailure()
           << "no golden file at " << path << ": record it with " << kRecordGolden << "=1 and commit it";
  std::vector<GoldenLine> golden;
  if (std::string error; !ReadGolden(in, golden, error))
    return ::testing::AssertionFailure() << path << ": " << error;
  // Only the steps both sides have are compared, so a differing hash is reported before a
  // differing length.
  for (std::size_t i = 0; i < std::min(golden.size(), steps.size()); ++i) {
    if (golden[i].hash == steps[i].hash) continue;
    return ::testing::AssertionFailure()
           << "first difference at step " << i << " of " << golden.size() << ": expected "
           << Hex(golden[i].hash) << ", got " << Hex(steps[i].hash) << "\n  now:      " << steps[i].note
           << "\n  recorded: " << golden[i].lastNote << "\n"
           << HowToRecord(path);
  }
  // Reached only when all shared steps agree, as when a run stops early or goes on longer.
  if (golden.size() != steps.size())
    return ::testing::AssertionFailure()
           << "the run took " << steps.size() << " steps, the golden file holds " << golden.size() << "; "
           << HowToRecord(path);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRun(const std::vector<RecordedStep>& first,
                                   const std::vector<RecordedStep>& second) {
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
    if (first[i].hash != second[i].hash)
      return ::testing::AssertionFailure()
             << "the second run parts at step " << i << ": " << Hex(first[i].hash) << " then "
             << Hex(second[i].hash) << "\n  first:  " << first[i].note << "\n  second: " << second[i].note;
  if (first.size() != second.size())
    return ::testing::AssertionFailure()
           << "the runs took " << first.size() << " and " << second.size() << " steps";
  return ::testing::AssertionSuccess();
}

// True means the file was written and nothing was compared. False says only that a comparison was
// made: a mismatch is reported through EXPECT_TRUE, and the caller carries on.
bool RecordedOrCompared(const std::string& path, const std::string& header,
                        const std::vector<RecordedStep>& steps, int noteEvery) {
  if (RecordingGolden()) {
    WriteGolden(path, header, steps, noteEvery);
    return true;
  }
  EXPECT_TRUE(MatchesGolden(path, steps));
  return false;
}

}  // namespace haul::testing
