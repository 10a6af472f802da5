/*
 * Converts keys and platforms to and from their text names, and reads a snapshot's axes by name.
 * Names must match exactly, including case; an unknown one gives an empty result or 0 rather than
 * an error.
 */
#include "haul/input/InputSnapshot.h"

namespace haul {

namespace {

// In enum order, so a key's name is its index here.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "A", "B", "C",      "D",         "E",     "F",      "G",         "H",    "I",     "J",  "K",    "L",
    "M", "N", "O",      "P",         "Q",     "R",      "S",         "T",    "U",     "V",  "W",    "X",
    "Y", "Z", "Escape", "LeftShift", "Space", "Return", "Backspace", "Left", "Right", "Up", "Down", "F3"};

struct PlatformEntry {
  Platform platform;
  std::string_view name;
};
// One table serves both directions, so a new platform needs a single entry here.
constexpr PlatformEntry kPlatforms[] = {{Platform::Android, "android"},
                                        {Platform::IPhone, "iphone"},
                                        {Platform::Desktop, "desktop"},
                                        {Platform::Editor, "editor"}};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  // The index found is cast straight to Key, so a name out of place would yield the wrong key.
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  // Guards against a Key value made from a number outside the enum.
  return i < kKeyCount ? kKeyNames[i] : std::string_view{};
}

std::optional<Platform> PlatformFromName(std::string_view name) {
  for (const auto& p : kPlatforms)
    if (p.name == name) return p.platform;
  return std::nullopt;
}

std::string_view PlatformName(Platform platform) {
  for (const auto& p : kPlatforms)
    if (p.platform == platform) return p.name;
  return {};
}

float InputSnapshot::Axis(std::string_view name) const {
  if (name == "Vertical") return vertical;
  if (name == "Horizontal") return horizontal;
  if (name == "Mouse X") return mouseX;
  if (name == "Mouse Y") return mouseY;
  // An unknown axis reads like one at rest.
  return 0;
}

}  // namespace haul
