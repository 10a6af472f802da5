/*
 * Writes input as text, one line per event with its frame number first, in a form meant to be read
 * again. Open has to succeed before anything is recorded. Each record is flushed at once, and the
 * first write error is kept in failure_ and makes later records do nothing. Events that have no
 * meaningful line are skipped.
 */
#include "haul/input/InputRecorder.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <string_view>

namespace haul {

namespace {

std::string_view PhaseWord(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
    // Gets no word, and the empty result tells Record to leave the event out.
    case TouchPhase::Stationary:
      break;
  }
  return {};
}

}  // namespace

bool InputRecorder::Open(const std::filesystem::path& path, std::string& error) {
  path_ = path;
  failure_.clear();
  // Mode "w" empties a recording that already exists at this path.
  file_.reset(std::fopen(path.c_str(), "w"));
  if (!file_) {
    error = path.string() + ": cannot write the input recording: " + std::strerror(errno);
    return false;
  }
  // Writing the header now lets an unwritable target fail here, while the caller can still be
  // told.
  std::fputs("# haul input recording: frame event ...\n", file_.get());
  CheckWritten();
  if (!failure_.empty()) {
    error = failure_;
    file_.reset();
    return false;
  }
  return true;
}

void InputRecorder::CheckWritten() {
  // Cleared so that an old error is not reported as the cause of this one.
  errno = 0;
  if (std::fflush(file_.get()) == 0 && !std::ferror(file_.get())) return;
  failure_ = path_.string() +
             ": cannot write the input recording: " + (errno != 0 ? std::strerror(errno) : "write error");
}

void InputRecorder::RecordStep(std::int64_t frame, float seconds) {
  // NaN and infinity are refused, as is a negative frame.
  if (!file_ || !failure_.empty() || frame < 0 || !std::isfinite(seconds)) return;
  std::fprintf(file_.get(), "%" PRId64 " step %.9g\n", frame, static_cast<double>(seconds));
  CheckWritten();
}

void InputRecorder::Record(std::int64_t frame, const InputEvent& event) {
  if (!file_ || !failure_.empty() || frame < 0) return;
  if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
  std::FILE* f = file_.get();
  // %.9g gives back the very same float when read again.
  const double x = event.position.x, y = event.position.y;
  switch (event.kind) {
    case InputEvent::Kind::Key:
      std::fprintf(f, "%" PRId64 " key %s %s\n", frame, std::string(KeyName(event.key)).c_str(),
                   event.down ? "down" : "up");
      break;
    case InputEvent::Kind::MouseMove:
      std::fprintf(f, "%" PRId64 " mouse %.9g %.9g\n", frame, x, y);
      break;
    case InputEvent::Kind::MouseButton:
      // Only the right button is marked: "12 mouse 100 50 down right". A line without the word
      // means another button.
      std::fprintf(f, "%" PRId64 " mouse %.9g %.9g %s%s\n", frame, x, y, event.down ? "down" : "up",
                   event.button == InputEvent::Button::Right ? " right" : "");
      break;
    case InputEvent::Kind::Touch: {
      const auto phase = PhaseWord(event.phase);
      if (phase.empty()) return;
      std::fprintf(f, "%" PRId64 " touch %d %s %.9g %.9g\n", frame, event.fingerId,
                   std::string(phase).c_str(), x, y);
      break;
    }
    case InputEvent::Kind::Text: {
      std::string_view rest = event.text;
      while (!rest.empty()) {
        // A line break inside the text would end the record early. "ab\ncd" becomes two text lines
        // for the same frame, and the break itself is not kept.
        const auto cut = rest.find_first_of("\r\n");
        const auto piece = rest.substr(0, cut);
        if (!piece.empty()) {
          std::fprintf(f, "%" PRId64 " text ", frame);
          // The piece is a view with no terminating zero, so it is written by length.
          std::fwrite(piece.data(), 1, piece.size(), f);
          std::fputc('\n', f);
        }
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
      }
      break;
    }
    case InputEvent::Kind::Screen:
      if (event.width <= 0 || event.height <= 0) return;  // a minimised window has no size to replay
      std::fprintf(f, "%" PRId64 " screen %d %d\n", frame, event.width, event.height);
      break;
  }
  CheckWritten();
}

}  // namespace haul
