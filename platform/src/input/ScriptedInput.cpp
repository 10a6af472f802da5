/*
 * Turns a text script into input events and frame times that a caller can ask for frame by frame.
 * LoadFile reads the whole file into memory and passes it to Parse, which cuts it into lines and
 * gives each to a LineParser that appends to the script's two lists. The first broken line stops
 * everything: no script is returned, and the error names the file, the line number and the cause.
 * Parse sorts both lists by frame at the end, and the lookups depend on that order for their
 * searches.
 */
#include "haul/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace haul {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The fields of a line before its comment.
std::vector<std::string_view> Fields(std::string_view line) {
  // A text event may contain '#', so its words are taken from the raw line by TextOf, not from
  // these fields.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// For a text line, whatever follows the space after the word `text`; nothing for other lines.
std::optional<std::string_view> TextOf(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') ++i;  // the frame
  const std::size_t afterFrame = i;
  while (i < line.size() && IsSpace(line[i])) ++i;
  if (i == afterFrame || line.substr(i, 4) != "text") return std::nullopt;
  i += 4;
  if (i == line.size()) return std::string_view{};
  if (line[i] != ' ' && line[i] != '\t') return std::nullopt;  // some other word starting "text"
  // Just one blank is dropped, so further spaces and any '#' belong to the text: "7 text  a # b",
  // with two spaces after the word, gives " a # b".
  return line.substr(i + 1);
}

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// from_chars skips no leading space, takes no plus sign and stops at the first character it can't
// use. Requiring it to reach the end refuses "12x", and a number too large for T fails through ec.
template <typename T>
bool ParseWhole(std::string_view s, T& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

constexpr float kShortestStep = 1e-6f;  // seconds, as --dt allows

class LineParser {
 public:
  explicit LineParser(std::string& error) : error_(error) {}

  // Adds the line's event, if it has one, to `events`, or its frame time to `steps`; false with
  // error_ set when it is broken.
  bool Parse(std::string_view line, std::vector<std::pair<std::int64_t, InputEvent>>& events,
             std::vector<std::pair<std::int64_t, float>>& steps) {
    const auto fields = Fields(line);
    if (fields.empty()) return true;
    std::int64_t frame = 0;
    if (!ParseWhole(fields[0], frame)) return Fail("bad frame number " + Quoted(fields[0]));
    if (frame < 0) return Fail("negative frame " + std::string(fields[0]));
    if (fields.size() < 2) return Fail("missing event after the frame number");
    const std::string_view kind = fields[1];
    InputEvent event;
    if (kind == "text") {
      const auto text = TextOf(line);
      if (!text || text->empty()) return Fail("missing text: expected F text TEXT");
      event = InputEvent::TextEvent(std::string(*text));
    } else if (kind == "key") {
      // The counts include the frame and the kind, so "3 key A down" has 4.
      if (!Count(fields, 4, 4, "F key NAME down|up")) return false;
      const auto key = KeyFromName(fields[2]);
      if (!key) return Fail("unknown key name " + Quoted(fields[2]));
      bool down = false;
      if (!UpDown(fields[3], down)) return false;
      event = InputEvent::KeyEvent(*key, down);
    } else if (kind == "mouse") {
      if (!Count(fields, 4, 6, "F mouse X Y [down|up [right]]")) return false;
      Vec2 p;
      if (!Number(fields[2], p.x) || !Number(fields[3], p.y)) return false;
      if (fields.size() == 4) {
        event = InputEvent::MouseMoveEvent(p);
      } else {
        bool down = false;
        if (!UpDown(fields[4], down)) return false;
        auto button = InputEvent::Button::Left;
        if (fields.size() == 6) {
          if (fields[5] != "right")
            return Fail("extra field " + Quoted(fields[5]) + " (only 'right' may follow down|up)");
          button = InputEvent::Button::Right;
        }
        event = InputEvent::MouseButtonEvent(p, down, button);
      }
    } else if (kind == "touch") {
      if (!Count(fields, 6, 6, "F touch ID began|moved|ended|canceled X Y")) return false;
      int finger = 0;
      if (!ParseWhole(fields[2], finger)) return Fail("bad finger id " + Quoted(fields[2]));
      TouchPhase phase;
      if (fields[3] == "began") {
        phase = TouchPhase::Began;
      } else if (fields[3] == "moved") {
        phase = TouchPhase::Moved;
      } else if (fields[3] == "ended") {
        phase = TouchPhase::Ended;
      } else if (fields[3] == "canceled") {
        phase = TouchPhase::Canceled;
      } else {
        return Fail("unknown touch phase " + Quoted(fields[3]) +
                    ": expected began, moved, ended or canceled");
      }
      Vec2 p;
      if (!Number(fields[4], p.x) || !Number(fields[5], p.y)) return false;
      event = InputEvent::TouchEvent(finger, phase, p);
    } else if (kind == "step") {
      if (!Count(fields, 3, 3, "F step SECONDS")) return false;
      float seconds = 0;
      if (!Number(fields[2], seconds)) return false;
      if (seconds < kShortestStep || seconds > 1)
        return Fail("frame time " + Quoted(fields[2]) + " out of range: expected seconds from 0.000001 to 1");
      // The list is still in file order here, hence the linear search. Refusing duplicates means
      // that StepForFrame has at most one value to find.
      for (const auto& [f, s] : steps)
        if (f == frame) return Fail("a second frame time for frame " + std::to_string(frame));
      steps.emplace_back(frame, seconds);
      return true;
    } else if (kind == "screen") {
      if (!Count(fields, 4, 4, "F screen W H")) return false;
      int w = 0, h = 0;
      if (!ParseWhole(fields[2], w) || w <= 0) return Fail("bad screen width " + Quoted(fields[2]));
      if (!ParseWhole(fields[3], h) || h <= 0) return Fail("bad screen height " + Quoted(fields[3]));
      event = InputEvent::ScreenEvent(w, h);
    } else {
      return Fail("unknown event " + Quoted(kind) + ": expected key, mouse, touch, text, screen or step");
    }
    events.emplace_back(frame, std::move(event));
    return true;
  }

 private:
  bool Fail(std::string what) {
    error_ = std::move(what);
    return false;
  }
  bool Count(const std::vector<std::string_view>& fields, std::size_t least, std::size_t most,
             std::string_view form) {
    if (fields.size() < least) return Fail("missing fields: expected " + std::string(form));
    // fields[most] is the first field too many: "3 key A down now" has 5 against 4, and the
    // message names 'now'.
    if (fields.size() > most)
      return Fail("extra field " + Quoted(fields[most]) + ": expected " + std::string(form));
    return true;
  }
  bool UpDown(std::string_view s, bool& down) {
    if (s == "down" || s == "up") {
      down = s == "down";
      return true;
    }
    return Fail("expected down or up, not " + Quoted(s));
  }
  // from_chars reads "inf" and "nan" as floats, so they are refused here. A NaN would otherwise
  // pass both range comparisons on the frame time.
  bool Number(std::string_view s, float& value) {
    if (!ParseWhole(s, value) || !std::isfinite(value)) return Fail("bad number " + Quoted(s));
    return true;
  }

  std::string& error_;
};

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view fileName,
                                                  std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark from some editors
  ScriptedInput script;
  std::string what;
  LineParser parser(what);
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // With no newline left, the rest has to be emptied explicitly: npos + 1 wraps to 0, and the
    // same line would be read forever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    // Fields would skip the carriage return as a space, but TextOf would keep it at the end of the
    // text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) {
      error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": a line longer than " +
              std::to_string(kMaxLineBytes) + " bytes";
      return std::nullopt;
    }
    if (!parser.Parse(line, script.events_, script.steps_)) {
      error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    }
  }
  // Lines may come in any frame order. The stable sort keeps the events of one frame in file
  // order, so a key's down written before its up still comes first.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::sort(script.steps_.begin(), script.steps_.end());
  return script;
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::filesystem::path& path, std::string& error) {
  // A folder opens as a stream that reads as empty: it would run as a script without events.
  if (std::error_code ec; std::filesystem::is_directory(path, ec)) {
    error = path.string() + ": a folder, not an input script";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot open the input script";
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  // The last read usually comes up short and sets the fail state, so gcount decides whether there
  // are bytes to keep: 70000 bytes arrive as 65536, then 4464, then none.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked while reading, so an oversized file is given up at most one buffer past the limit.
    if (text.size() > kMaxFileBytes) {
      error = path.string() + ": larger than " + std::to_string(kMaxFileBytes >> 20) +
              " MiB, not an input script";
      return std::nullopt;
    }
  }
  // Reaching the end sets the eof and fail bits but not bad, so a normal finish passes this check.
  if (in.bad()) {
    error = path.string() + ": cannot read the input script";
    return std::nullopt;
  }
  return Parse(text, path.string(), error);
}

// Binary search in the sorted list. A frame without its own step line gives nullopt, not the time
// of an earlier frame.
std::optional<float> ScriptedInput::StepForFrame(std::int64_t frame) const {
  const auto it = std::lower_bound(steps_.begin(), steps_.end(), frame,
                                   [](const auto& step, std::int64_t f) { return step.first < f; });
  if (it == steps_.end() || it->first != frame) return std::nullopt;
  return it->second;
}

// Script frames are never negative, so -1 means neither events nor frame times. A step counts as
// well: a last event at frame 10 and a step at 25 give 25.
std::int64_t ScriptedInput::lastFrame() const {
  const std::int64_t lastEvent = events_.empty() ? -1 : events_.back().first;
  const std::int64_t lastStep = steps_.empty() ? -1 : steps_.back().first;
  return std::max(lastEvent, lastStep);
}

// Finds the first event not before the frame, then copies the run with that number. Nothing is
// consumed, so frames can be asked for again and in any order.
std::vector<InputEvent> ScriptedInput::EventsForFrame(std::int64_t frame) const {
  const auto first =
      std::partition_point(events_.begin(), events_.end(), [&](const auto& e) { return e.first < frame; });
  std::vector<InputEvent> out;
  for (auto it = first; it != events_.end() && it->first == frame; ++it) out.push_back(it->second);
  return out;
}

}  // namespace haul
