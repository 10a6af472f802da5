// Feeds arbitrary bytes to the scripted-input parser, and the events of a script it accepts
// through the input state that folds them into frames, as a run would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "haul/input/InputState.h"
#include "haul/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = haul::ScriptedInput::Parse(text, "fuzz.txt", error);
  if (!script) return 0;
  haul::InputState state(1280, 720, haul::MouseAsFinger::Also);
  // Frames are sparse in a script; walk only a bounded stretch of them.
  const std::int64_t last = script->lastFrame() < 600 ? script->lastFrame() : 600;
  for (std::int64_t frame = 0; frame <= last + 1; ++frame) {
    for (const haul::InputEvent& e : script->EventsForFrame(frame)) state.Push(e);
    state.NextFrame(haul::Platform::Desktop, 1.0f / 60.0f);
  }
  return 0;
}
