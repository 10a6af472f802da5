#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "haul/input/InputEvent.h"

namespace haul {

// Writes a run's input as a scripted input file (see ScriptedInput), so that feeding the
// recording back reproduces the run. Every line is flushed as it is written: a crash loses
// nothing that was recorded, and the recording shows what led up to it.
//
// What the script format cannot hold is left out: a Stationary touch (it is the absence of an
// event anyway), negative frames, positions that are not finite numbers, screen sizes that
// are not positive, and line breaks inside typed text, which is split at them
// into one text line per piece. Typed text never carries line breaks from a keyboard (Return
// arrives as a key), so in practice every recording reads back as the same events.
class InputRecorder {
 public:
  // Creates or truncates the file; false with `error` set when it cannot be written.
  bool Open(const std::filesystem::path& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // Does nothing until the recorder is open, nor after a write failed.
  void Record(std::int64_t frame, const InputEvent& event);
  // The frame's time step, so that a replay advances the game exactly as the run did.
  void RecordStep(std::int64_t frame, float seconds);
  // Why the recording is incomplete ("PATH: cannot write ...: reason"), or "" while every
  // line reached the file. A full disk must not pass for a recording.
  const std::string& failure() const { return failure_; }

 private:
  void CheckWritten();

  std::filesystem::path path_;
  std::string failure_;
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace haul
