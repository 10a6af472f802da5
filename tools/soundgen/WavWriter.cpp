#include "soundgen/WavWriter.h"

#include <fstream>

namespace haul::soundgen {

namespace {

// WAV is little-endian whatever the machine.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

void Put(std::vector<char>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& error) {
  constexpr std::uint32_t kChannels = 1, kBits = 16, kBlock = kChannels * kBits / 8;
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlock);

  std::vector<char> out;
  out.reserve(44 + dataBytes);
  Put(out, "RIFF");
  Put(out, 36 + dataBytes, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  Put(out, 16, 4);  // the size of a plain PCM format chunk
  Put(out, 1, 2);   // PCM
  Put(out, kChannels, 2);
  Put(out, rate, 4);
  Put(out, rate * kBlock, 4);  // bytes per second
  Put(out, kBlock, 2);
  Put(out, kBits, 2);
  Put(out, "data");
  Put(out, dataBytes, 4);
  for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);

  // Write beside the target and rename, so an interrupted build leaves no half file behind.
  std::filesystem::path partial = file;
  partial += ".part";
  {
    std::ofstream f(partial, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) {
      error = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot rename " + partial.string() + " to " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace haul::soundgen
