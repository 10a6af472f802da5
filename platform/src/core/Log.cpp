/*
 * Keeps every line in memory with its level in front, and echoes it to stderr when echo_ is set.
 */
#include "haul/core/Log.h"

#include <cstdio>

namespace haul {

void Log::Write(Level level, std::string_view line) {
  std::string text;
  switch (level) {
    case Level::Info:
      break;
    case Level::Warning:
      text = "warning: ";
      break;
    case Level::Error:
      text = "error: ";
      break;
  }
  text += line;
  // Held across both steps, so concurrent writers are echoed and stored in the same order.
  const std::lock_guard<std::mutex> lock(writing_);
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  lines_.push_back(std::move(text));
}

bool Log::Contains(std::string_view part) const {
  for (const auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace haul
