/*
 * Checks that text input scripts become per-frame input events, that the recorder writes the same
 * format back, and that failures come out as readable messages. Script text goes through Parse or
 * LoadFile, and EventsForFrame then hands out the events of one frame, which a test may push into
 * an InputState before it takes that frame's snapshot. The recorder tests close the loop by
 * loading what Record wrote, so a change of syntax has to be made on the reading and the writing
 * side together. Some tests rely on Unix devices and process limits.
 */
#include "haul/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "haul/input/InputRecorder.h"
#include "haul/input/InputState.h"

namespace haul {
namespace {

using E = InputEvent;

// A parse failure is recorded as a test failure with the parser's message, but the test carries on
// with an empty script instead of dereferencing an empty result. The fallback relies on empty text
// being a valid script.
ScriptedInput MustParse(std::string_view text) {
  std::string error;
  auto script = ScriptedInput::Parse(text, "test.input", error);
  EXPECT_TRUE(script) << error;
  return script ? *script : *ScriptedInput::Parse("", "empty", error);
}

// A file of its own under the temporary folder, removed afterwards.
class TempFile {
 public:
  // The process id keeps test processes running at the same time apart. Within one process the
  // names have to differ, so each test passes its own.
  explicit TempFile(std::string_view name)
      : path_(std::filesystem::temp_directory_path() /
              (std::string(name) + "." + std::to_string(::getpid()))) {}
  ~TempFile() {
    std::error_code ec;
    // The overload taking an error code doesn't throw when removal fails, which matters in a
    // destructor.
    std::filesystem::remove(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(ScriptedInputTest, ReadsEveryKindOfEvent) {
  // The odd spacing is deliberate: blank and comment lines, a trailing comment, leading spaces, a
  // tab and a CRLF ending must all leave the events unchanged.
  const auto script = MustParse(
      "# a comment line\n"
      "\n"
      "0 key W down        # the accelerator\n"
      "0 key LeftShift up\n"
      "  1\tmouse 12.5 -3\n"
      "1 mouse 100 200 down\r\n"
      "1 mouse 100 200 up right\n"
      "2 touch 7 began 1e2 0.25\n"
      "2 touch -1 moved 3 4\n"
      "2 touch 7 ended 5 6\n"
      "2 touch 7 canceled 5 6\n"
      "3 text  Baba #1 Yorgun \n"
      "3 screen 800 480\n");
  EXPECT_EQ(script.EventsForFrame(0),
            (std::vector<E>{E::KeyEvent(Key::W, true), E::KeyEvent(Key::LeftShift, false)}));
  EXPECT_EQ(script.EventsForFrame(1),
            (std::vector<E>{E::MouseMoveEvent({12.5f, -3}), E::MouseButtonEvent({100, 200}, true),
                            E::MouseButtonEvent({100, 200}, false, E::Button::Right)}));
  // The exponent form 1e2 reads as 100, and a finger id may be negative.
  EXPECT_EQ(script.EventsForFrame(2), (std::vector<E>{E::TouchEvent(7, TouchPhase::Began, {100, 0.25f}),
                                                      E::TouchEvent(-1, TouchPhase::Moved, {3, 4}),
                                                      E::TouchEvent(7, TouchPhase::Ended, {5, 6}),
                                                      E::TouchEvent(7, TouchPhase::Canceled, {5, 6})}));
  // Text keeps the rest of its line as typed, comment sign and spaces included.
  EXPECT_EQ(script.EventsForFrame(3),
            (std::vector<E>{E::TextEvent(" Baba #1 Yorgun "), E::ScreenEvent(800, 480)}));
  EXPECT_EQ(script.lastFrame(), 3);
  // Asking past the last frame gives an empty list, so a caller can go on running after the script
  // ends.
  EXPECT_TRUE(script.EventsForFrame(4).empty());
}

TEST(ScriptedInputTest, FramesMayComeInAnyOrderButKeepFileOrderWithinOne) {
  const auto script = MustParse(
      "10 key A down\n"
      "2 key B down\n"
      "10 key C down\n"
      "2 key D down\n"
      "5 key E down\n");
  // B and D stand on the second and fourth lines with frame 10 between them, yet come out together
  // and in file order.
  EXPECT_EQ(script.EventsForFrame(2), (std::vector<E>{E::KeyEvent(Key::B, true), E::KeyEvent(Key::D, true)}));
  EXPECT_EQ(script.EventsForFrame(5), (std::vector<E>{E::KeyEvent(Key::E, true)}));
  EXPECT_EQ(script.EventsForFrame(10),
            (std::vector<E>{E::KeyEvent(Key::A, true), E::KeyEvent(Key::C, true)}));
  EXPECT_TRUE(script.EventsForFrame(3).empty());
  EXPECT_EQ(script.lastFrame(), 10);
  // With no events the last frame is -1, which keeps an empty script apart from one whose last
  // event is in frame 0.
  EXPECT_EQ(MustParse("# nothing\n\n").lastFrame(), -1);
}

// The messages are compared whole, so rewording one in the parser means changing it here too.
TEST(ScriptedInputTest, BrokenLinesNameTheirLineAndFault) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Several cases pin down strictness: key names are case-sensitive, a number must use up its
  // whole field ('6e' and '10,5' fail), and 'nan' is refused although common float parsers accept
  // it.
  const Case cases[] = {
      {"3 jump", "unknown event 'jump': expected key, mouse, touch, text, screen or step"},
      {"3 step", "missing fields: expected F step SECONDS"},
      {"3 step 0", "frame time '0' out of range: expected seconds from 0.000001 to 1"},
      {"3 step 2", "frame time '2' out of range: expected seconds from 0.000001 to 1"},
      {"3 key Enter down", "unknown key name 'Enter'"},
      {"3 key w down", "unknown key name 'w'"},
      {"3 key W pressed", "expected down or up, not 'pressed'"},
      {"3 key W", "missing fields: expected F key NAME down|up"},
      {"3 key W down now", "extra field 'now': expected F key NAME down|up"},
      {"3", "missing event after the frame number"},
      {"x key W down", "bad frame number 'x'"},
      {"1.5 key W down", "bad frame number '1.5'"},
      {"-1 key W down", "negative frame -1"},
      {"3 mouse 10", "missing fields: expected F mouse X Y [down|up [right]]"},
      {"3 mouse 10 ten", "bad number 'ten'"},
      {"3 mouse 10 nan", "bad number 'nan'"},
      {"3 mouse 10,5 20", "bad number '10,5'"},
      {"3 mouse 1 2 down left", "extra field 'left' (only 'right' may follow down|up)"},
      {"3 mouse 1 2 down right now", "extra field 'now': expected F mouse X Y [down|up [right]]"},
      {"3 touch 1 began 5", "missing fields: expected F touch ID began|moved|ended|canceled X Y"},
      {"3 touch 1 began 5 6 7", "extra field '7': expected F touch ID began|moved|ended|canceled X Y"},
      {"3 touch one began 5 6", "bad finger id 'one'"},
      {"3 touch 1 lifted 5 6", "unknown touch phase 'lifted': expected began, moved, ended or canceled"},
      {"3 touch 1 began 5 6e", "bad number '6e'"},
      {"3 text", "missing text: expected F text TEXT"},
      {"3 screen 800", "missing fields: expected F screen W H"},
      {"3 screen 0 480", "bad screen width '0'"},
      {"3 screen 800 -480", "bad screen height '-480'"},
  };
  for (const auto& c : cases) {
    std::string error;
    // A good line first, so the reported line number has to be counted.
    const std::string text = "0 key W down\n" + std::string(c.line) + "\n5 key W up\n";
    // One bad line refuses the whole script, even with good lines before and after it.
    EXPECT_FALSE(ScriptedInput::Parse(text, "level.input", error)) << c.line;
    EXPECT_EQ(error, "level.input:2: " + std::string(c.error)) << c.line;
  }
  std::string error;
  // Events may share a frame, but a frame takes only one frame time; the second is an error
  // reported at its own line.
  EXPECT_FALSE(ScriptedInput::Parse("3 step 0.02\n3 step 0.01\n", "twice.input", error));
  EXPECT_EQ(error, "twice.input:2: a second frame time for frame 3");
  const auto steps = ScriptedInput::Parse("4 step 0.0334\n2 step 1e-6\n2 key W down\n", "steps.input", error);
  ASSERT_TRUE(steps) << error;
  EXPECT_EQ(steps->StepForFrame(2), 1e-6f);
  // A frame without a step line gives nullopt, not zero or the previous frame's time.
  EXPECT_EQ(steps->StepForFrame(3), std::nullopt);
  EXPECT_EQ(steps->StepForFrame(4), 0.0334f);
  EXPECT_EQ(steps->lastFrame(), 4) << "a frame time counts as the script's";
}

TEST(ScriptedInputTest, LoadsFilesAndReportsMissingOnes) {
  TempFile file("haul_scripted_input_test");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadFile reads the file.
  std::ofstream(file.path()) << "4 touch 1 began 10 20\n";
  std::string error;
  const auto script = ScriptedInput::LoadFile(file.path(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->lastFrame(), 4);

  const auto missing = file.path().string() + ".absent";
  EXPECT_FALSE(ScriptedInput::LoadFile(missing, error));
  EXPECT_EQ(error, missing + ": cannot open the input script");
}

TEST(ScriptedInputTest, ScriptedTapReachesTheSnapshots) {
  const auto script = MustParse("3 touch 0 began 50 60\n3 touch 0 ended 50 60\n");
  InputState input;
  std::vector<std::size_t> touchCounts;
  std::vector<TouchPhase> phases;
  for (std::int64_t frame = 0; frame <= 5; ++frame) {
    // Events go in before the snapshot of the same frame is taken; the other way round the counts
    // below would move one frame later.
    for (const auto& e : script.EventsForFrame(frame)) input.Push(e);
    const auto s = input.NextFrame(Platform::Android, 1.0f / 60);
    touchCounts.push_back(s.touches.size());
    for (const auto& t : s.touches) phases.push_back(t.phase);
  }
  // Both touch events belong to frame 3, but the snapshots show Began in frame 3 and Ended in
  // frame 4. A tap shorter than a frame is spread over two, so code that looks once per frame sees
  // both phases.
  EXPECT_EQ(touchCounts, (std::vector<std::size_t>{0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(InputRecorderTest, RecordingParsesBackToTheSameEvents) {
  // Values such as 0.1f, 1e-7f and 1.0f / 3 come back equal only if enough digits are written. The
  // text starts with spaces and a comment sign, which must survive as well.
  const std::vector<std::pair<std::int64_t, E>> recorded = {
      {0, E::ScreenEvent(1334, 750)},
      {0, E::KeyEvent(Key::Backspace, true)},
      {0, E::MouseMoveEvent({0.1f, 1e-7f})},
      {2, E::MouseButtonEvent({123456.789f, -0.0001f}, true)},
      {2, E::MouseButtonEvent({1.0f / 3, 2.0f / 3}, false, E::Button::Right)},
      {2, E::TouchEvent(-17, TouchPhase::Began, {640.5f, 359.25f})},
      {2, E::TouchEvent(-17, TouchPhase::Canceled, {641, 360})},
      {9, E::TextEvent("  #not a comment ü")},
      {9, E::TouchEvent(3, TouchPhase::Moved, {7, 8})},
      {12, E::KeyEvent(Key::Z, false)},
  };
  TempFile file("haul_input_recording_test");
  std::string error;
  {
    InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(file.path(), error)) << error;
    for (const auto& [frame, e] : recorded) recorder.Record(frame, e);
    // Every line is on disk before the recorder closes.
    std::string error2;
    // Loads the file while the recorder still has it open, so lines left in a buffer would make
    // the count fall short.
    const auto early = ScriptedInput::LoadFile(file.path(), error2);
    ASSERT_TRUE(early) << error2;
    EXPECT_EQ(early->eventCount(), recorded.size());
  }
  const auto script = ScriptedInput::LoadFile(file.path(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->eventCount(), recorded.size());
  for (const auto& [frame, e] : recorded) {
    const auto events = script->EventsForFrame(frame);
    // This looks for presence, not position; the counts around it rule out extra events.
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << "frame " << frame;
  }
  EXPECT_EQ(script->EventsForFrame(2).size(), 4u);
  EXPECT_EQ(script->lastFrame(), 12);
}

TEST(InputRecorderTest, LineBreaksSplitTextAndUnwritableEventsAreLeftOut) {
  TempFile file("haul_input_recording_split_test");
  std::string error;
  {
    InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(file.path(), error)) << error;
    // The text splits at its line breaks into "one" and "two". Neither the CRLF pair nor the final
    // newline adds an empty text event.
    recorder.Record(1, E::TextEvent("one\r\ntwo\n"));
    // The script format has no word for a stationary touch, and the parser refuses negative frames
    // and a zero screen width. Writing any of these three events would make the whole recording
    // unreadable.
    recorder.Record(1, E::TouchEvent(1, TouchPhase::Stationary, {1, 1}));
    recorder.Record(-1, E::KeyEvent(Key::A, true));
    recorder.Record(1, E::ScreenEvent(0, 0));
  }
  const auto script = ScriptedInput::LoadFile(file.path(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->EventsForFrame(1), (std::vector<E>{E::TextEvent("one"), E::TextEvent("two")}));
  EXPECT_EQ(script->eventCount(), 2u);

  InputRecorder closed;
  // The path runs through a regular file, so it can't be opened even if missing folders were
  // created first.
  EXPECT_FALSE(closed.Open(file.path() / "no" / "such" / "folder", error));
  EXPECT_NE(error.find("cannot write the input recording"), std::string::npos) << error;
  closed.Record(0, E::KeyEvent(Key::A, true));  // harmless while closed
}

TEST(InputRecorderTest, AWriteThatFailsIsReportedNotLost) {
  std::string error;
  InputRecorder full;
  // Opening this device succeeds and only writing to it fails, so Open has to push some bytes out
  // before it reports success.
  EXPECT_FALSE(full.Open("/dev/full", error)) << "a device that is always full";
  EXPECT_NE(error.find("/dev/full: cannot write the input recording: No space left on device"),
            std::string::npos)
      << error;

  // A file that stops growing part way through the run: the kernel refuses writes past the
  // process's file-size limit, as a full disk would.
  TempFile file("haul_input_recording_limit_test");
  InputRecorder recorder;
  ASSERT_TRUE(recorder.Open(file.path(), error)) << error;
  EXPECT_EQ(recorder.failure(), "");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process. With it ignored, the write past the limit fails with an
  // error the recorder can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be restored without
  // privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // A thousand lines of at least ten bytes make some 10000 bytes, well past the limit of 4096.
  for (int frame = 0; frame < 1000; ++frame) recorder.Record(frame, E::KeyEvent(Key::W, frame % 2 == 0));
  // The limit covers every file the process writes, so it is lifted before the check, whose output
  // may itself go to a file.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(recorder.failure().find("cannot write the input recording: File too large"), std::string::npos)
      << recorder.failure();
}

TEST(ScriptedInputFile, FoldersHugeFilesAndHugeLinesAreRefused) {
  std::string error;
  EXPECT_FALSE(ScriptedInput::LoadFile(std::filesystem::temp_directory_path(), error));
  EXPECT_NE(error.find(": a folder, not an input script"), std::string::npos) << error;
  // The device never reaches an end and has no useful size to ask for, so the limit has to hold
  // while reading.
  EXPECT_FALSE(ScriptedInput::LoadFile("/dev/zero", error)) << "endless";
  EXPECT_NE(error.find("/dev/zero: larger than 64 MiB, not an input script"), std::string::npos) << error;
  const std::string line = "0 text " + std::string(ScriptedInput::kMaxLineBytes, 'x') + "\n";
  EXPECT_FALSE(ScriptedInput::Parse("0 key W down\n" + line, "long.txt", error));
  EXPECT_EQ(error, "long.txt:2: a line longer than 65536 bytes");
  // The prefix "0 text " is 7 bytes, so 7 + 65529 gives exactly 65536. The carriage return doesn't
  // count towards the limit; the line above, with the full 65536 after its prefix, is 7 bytes
  // over.
  const std::string longest = "0 text " + std::string(ScriptedInput::kMaxLineBytes - 7, 'x') + "\r\n";
  EXPECT_TRUE(ScriptedInput::Parse(longest, "edge.txt", error)) << "a line of exactly the limit: " << error;
}

}  // namespace
}  // namespace haul
