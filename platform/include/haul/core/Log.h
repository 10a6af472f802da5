#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace haul {

// The developer log. Every line is kept for the run report and echoed to
// stderr unless the log was made quiet (tests keep their output clean). Lines may be written
// from two threads at once (the window opens while a worker loads the first scene); reading
// the lines is for when the writing is done.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  explicit Log(bool echo = true) : echo_(echo) {}

  void Info(std::string_view line) { Write(Level::Info, line); }
  void Warning(std::string_view line) { Write(Level::Warning, line); }
  void Error(std::string_view line) { Write(Level::Error, line); }
  void Write(Level level, std::string_view line);

  const std::vector<std::string>& lines() const { return lines_; }
  // True when some line contains `part`; tests use it to look for one message.
  bool Contains(std::string_view part) const;
  void SetEcho(bool echo) { echo_ = echo; }
  // Drops the lines kept so far: a program that runs the game over and over (a fuzzer) would
  // otherwise keep every run's lines.
  void Forget() { lines_.clear(); }

 private:
  std::mutex writing_;
  std::vector<std::string> lines_;
  bool echo_;
};

}  // namespace haul
