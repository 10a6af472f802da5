#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "haul/input/InputEvent.h"

namespace haul {

// A scripted input file: the events a headless run feeds in, frame by frame. One event a line;
// `#` starts a comment, blank lines are skipped, frame 0 is the first frame of the run and
// coordinates are pixels from the bottom left:
//
//   F key NAME down|up                          NAME as KeyName gives it: A-Z, Escape, LeftShift, ...
//   F mouse X Y                                 the pointer moves
//   F mouse X Y down|up [right]                 the left (or right) button at that position
//   F touch ID began|moved|ended|canceled X Y   a touch not named in a later frame is stationary
//   F text TEXT                                 typed UTF-8 text
//   F screen W H                                the screen changes size
//   F step SECONDS                              the frame's time step, as a recording keeps it
//
// A text line keeps everything after the single space that follows `text`, exactly, `#` and
// all, since typed text may hold any character; only a line ending's carriage return is
// dropped. Lines may come in any frame order; events of one frame keep their order in the file.
class ScriptedInput {
 public:
  // A script is written by a person or recorded from a run; anything larger is not a script
  // (a device such as /dev/zero, a wrong file) and is refused before it fills the memory.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;

  // On failure returns nothing and sets `error` to "FILE:LINE: what is wrong" for the first bad line.
  static std::optional<ScriptedInput> Parse(std::string_view text, std::string_view fileName,
                                            std::string& error);
  static std::optional<ScriptedInput> LoadFile(const std::filesystem::path& path, std::string& error);

  std::vector<InputEvent> EventsForFrame(std::int64_t frame) const;
  // The frame time a recording kept for that frame, if it kept one.
  std::optional<float> StepForFrame(std::int64_t frame) const;
  // The last frame that has an event or a frame time; -1 for a script without any.
  std::int64_t lastFrame() const;
  std::size_t eventCount() const { return events_.size(); }

 private:
  std::vector<std::pair<std::int64_t, InputEvent>> events_;  // sorted by frame, file order within one
  std::vector<std::pair<std::int64_t, float>> steps_;        // sorted by frame, one at most a frame
};

}  // namespace haul
