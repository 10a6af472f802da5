#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace haul {

// The samples of a sound clip as the mixer takes them: 16-bit mono. Every clip plays mono,
// so that positional sounds can be placed; the generated clips are mono already.
struct WavFile {
  int sampleRate = 0;  // samples per second
  std::vector<std::int16_t> samples;

  double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }

  // Reads a WAV file in any format the reader knows (8/16/32-bit PCM, float, any channel
  // count), mixed down to 16-bit mono. On failure `error` says why.
  static std::optional<WavFile> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace haul
