/*
 * Reads a wave file through SDL into mono signed 16-bit samples in the machine's byte order, at
 * the file's own rate. Data already in that form is copied as it is, the rest goes through SDL's
 * converter, and a failure returns nothing with SDL's message in error.
 */
#include "haul/audio/WavFile.h"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace haul {

std::optional<WavFile> WavFile::Load(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, &SDL_FreeWAV);

  WavFile out;
  out.sampleRate = spec.freq;
  if (spec.format == AUDIO_S16SYS && spec.channels == 1) {
    out.samples.resize(length / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(std::int16_t));
    return out;
  }

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  // SDL converts in place and the data may grow on the way, so the buffer is len_mult times the
  // input; len_cvt below is the size that came out.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(work.data(), data, length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  out.samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
  std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(std::int16_t));
  return out;
}

}  // namespace haul
