#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "haul/core/Resources.h"

namespace haul {

// Pixels of a decoded picture: rows from the top, four bytes per pixel (red, green, blue,
// alpha, straight alpha).
struct DecodedImage {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<std::uint8_t> rgba;
};

// Decodes PNG and JPEG pictures that came from outside (downloads). The byte count and the
// size written in the file's header are checked before any decoding starts, so a hostile or
// broken file costs neither time nor memory; anything that is not a PNG or JPEG is refused.
class ImageDecoder {
 public:
  struct Limits {
    std::size_t maxBytes = 8u << 20;  // bytes of the encoded file
    int maxWidth = 4096;              // pixels
    int maxHeight = 4096;             // pixels
  };
  enum class Format { Png, Jpeg };
  struct Header {
    Format format = Format::Png;
    int width = 0;   // pixels
    int height = 0;  // pixels
  };

  ImageDecoder() = default;
  explicit ImageDecoder(Limits limits) : limits_(limits) {}
  const Limits& limits() const { return limits_; }

  // Reads the format and size from the header alone (PNG: IHDR; JPEG: the first SOF
  // segment). False with a reason when the bytes are neither or the header is cut short.
  static bool ReadHeader(std::span<const std::uint8_t> bytes, Header& header, std::string& error);

  // Checks the limits, then decodes. False with a reason, leaving `image` untouched, when the
  // file is refused or does not decode.
  bool Decode(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) const;
  // The same, into a picture made in memory under that name, which a screen picture shows
  // as it shows one of the game's files.
  bool DecodePicture(std::span<const std::uint8_t> bytes, std::string name, Picture& picture,
                     std::string& error) const;

 private:
  Limits limits_;
};

}  // namespace haul
