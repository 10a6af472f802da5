#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace haul::soundgen {

// Writes canonical 16-bit mono PCM WAV: a RIFF header, one "fmt " and one "data" chunk.
// False, with the reason in `error`, when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& error);

}  // namespace haul::soundgen
