#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Golden runs: a drive's state hashed after every physics step, kept in a plain text file in
// the tree and compared step by step. The file holds one line a step, "STEP HASH" with the
// hash in hex; lines starting with '#' are notes for a human reading a diff (what the truck
// was doing every so many steps) and are not compared.
namespace haul::testing {

struct RecordedStep {
  std::uint64_t hash;
  std::string note;  // what was going on, for failure messages and the file's notes
};

// The environment variable that makes golden tests write their files instead of comparing.
inline constexpr const char* kRecordGolden = "HAUL_RECORD_GOLDEN";
bool RecordingGolden();

// Writes `steps` to `path` with `header` (one or more lines, each made a note) on top and a
// note every `noteEvery` steps.
void WriteGolden(const std::string& path, const std::string& header, const std::vector<RecordedStep>& steps,
                 int noteEvery);

// Succeeds when the file at `path` holds exactly these hashes. Otherwise names the first step
// that differs with both hashes, what was going on then and the file's last note before it;
// or the two lengths; or, without a file, how to record one.
::testing::AssertionResult MatchesGolden(const std::string& path, const std::vector<RecordedStep>& steps);

// What a golden test does with its run: with HAUL_RECORD_GOLDEN set, writes it to the file
// and returns true (the test then reports itself skipped); otherwise compares it with the
// file, failing the test on a difference, and returns false.
bool RecordedOrCompared(const std::string& path, const std::string& header,
                        const std::vector<RecordedStep>& steps, int noteEvery);

// Succeeds when two runs of the same script gave the same hashes, naming the first step apart.
::testing::AssertionResult SameRun(const std::vector<RecordedStep>& first,
                                   const std::vector<RecordedStep>& second);

}  // namespace haul::testing
