/*
 * Turns the bytes of a PNG or JPEG into packed RGBA pixels with no gaps between rows. The size is
 * read straight from the file's header and held against the limits first, so an oversized picture
 * is refused before SDL_image decodes it. Then the whole picture is decoded, converted and copied.
 * A step that fails sets the error text and returns false, and the caller's image or picture is
 * written only after the last step has succeeded.
 */
#include "haul/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace haul {

namespace {

// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not run
// into a sign bit. The bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

int BigEndian16(const std::uint8_t* p) {
  return (p[0] << 8) | p[1];
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Expects the signature to be checked already. The 24 bytes it needs are signature 8, chunk length
// 4, type 4, width 4 and height 4.
bool ReadPngHeader(std::span<const std::uint8_t> b, ImageDecoder::Header& h, std::string& error) {
  // Signature, then IHDR must be the first chunk: length 13, type, width, height.
  if (b.size() < 24) {
    error = "PNG header cut short";
    return false;
  }
  if (BigEndian32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) {
    error = "PNG without an IHDR chunk first";
    return false;
  }
  const std::uint32_t w = BigEndian32(&b[16]);
  const std::uint32_t h32 = BigEndian32(&b[20]);
  // PNG allows sizes up to 2^31 - 1, and holding to that also keeps the casts to int below from
  // changing the value.
  if (w == 0 || h32 == 0 || w > 0x7FFFFFFFu || h32 > 0x7FFFFFFFu) {
    error = "PNG with an impossible size";
    return false;
  }
  h.format = ImageDecoder::Format::Png;
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(h32);
  return true;
}

bool IsStartOfFrame(std::uint8_t marker) {
  // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpegHeader(std::span<const std::uint8_t> b, ImageDecoder::Header& h, std::string& error) {
  std::size_t i = 2;  // past SOI
  // Each turn begins with i where a marker's 0xFF must stand, and either returns or moves i
  // forward, so the walk ends on broken input too.
  while (true) {
    // Markers may be padded with any number of 0xFF fill bytes.
    if (i >= b.size() || b[i] != 0xFF) {
      error = i >= b.size() ? "JPEG ends before its frame header" : "JPEG with a broken segment";
      return false;
    }
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i >= b.size()) {
      error = "JPEG ends before its frame header";
      return false;
    }
    const std::uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // A second start, an end or a start of scan: the coded data after a scan header has no lengths
    // to step over, so a frame header must have come before it.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
      error = "JPEG without a frame header before its image data";
      return false;
    }
    if (i + 2 > b.size()) {
      error = "JPEG ends before its frame header";
      return false;
    }
    // The length counts its own two bytes, so less than 2 is broken. With the length field at 4
    // and a length of 16, the next marker is looked for at 20.
    const int length = BigEndian16(&b[i]);
    if (length < 2) {
      error = "JPEG with a broken segment";
      return false;
    }
    if (IsStartOfFrame(marker)) {
      // length, precision, height, width
      if (length < 8 || i + 7 > b.size()) {
        error = "JPEG frame header cut short";
        return false;
      }
      const int height = BigEndian16(&b[i + 3]);
      const int width = BigEndian16(&b[i + 5]);
      // JPEG lets a height of 0 be filled in by a later marker; such a picture is refused here, as
      // its size cannot be checked beforehand.
      if (width == 0 || height == 0) {
        error = "JPEG with an impossible size";
        return false;
      }
      h.format = ImageDecoder::Format::Jpeg;
      h.width = width;
      h.height = height;
      return true;
    }
    // This may land past the end; the test at the top of the loop catches that before a byte is
    // read.
    i += static_cast<std::size_t>(length);
  }
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

// Goes by the leading bytes alone. The third JPEG byte is the 0xFF of the marker after SOI, which
// is where ReadJpegHeader starts its walk.
bool ImageDecoder::ReadHeader(std::span<const std::uint8_t> bytes, Header& header, std::string& error) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0)
    return ReadPngHeader(bytes, header, error);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return ReadJpegHeader(bytes, header, error);
  error = "not a PNG or JPEG picture";
  return false;
}

bool ImageDecoder::Decode(std::span<const std::uint8_t> bytes, DecodedImage& image,
                          std::string& error) const {
  if (bytes.size() > limits_.maxBytes) {
    error = "picture of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
            std::to_string(limits_.maxBytes);
    return false;
  }
  Header header;
  if (!ReadHeader(bytes, header, error)) return false;
  if (header.width > limits_.maxWidth || header.height > limits_.maxHeight) {
    error = "picture of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
            " pixels is over the limit of " + std::to_string(limits_.maxWidth) + "x" +
            std::to_string(limits_.maxHeight);
    return false;
  }
  // The stream reads from the caller's bytes without copying them, so they must stay alive until
  // the decode below is done. The 1 passed to IMG_LoadTyped_RW makes it close the stream, on
  // failure as well, so rw is not closed here.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = std::string("cannot read the picture: ") + SDL_GetError();
    return false;
  }
  // The type is forced to what the header said, so no other decoder gets to look at it.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> decoded(
      IMG_LoadTyped_RW(rw, 1, header.format == Format::Png ? "PNG" : "JPG"));
  if (!decoded) {
    error = std::string("picture does not decode: ") + IMG_GetError();
    return false;
  }
  // The limits were tested on the header's size, so a surface of another size would have got past
  // them.
  if (decoded->w != header.width || decoded->h != header.height) {
    error = "picture decodes to a size other than its header's";
    return false;
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on little and big endian machines alike.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> rgba(
      SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = std::string("cannot convert the picture: ") + SDL_GetError();
    return false;
  }
  DecodedImage out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  if (SDL_LockSurface(rgba.get()) != 0) {
    error = std::string("cannot read the picture's pixels: ") + SDL_GetError();
    return false;
  }
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // A surface's pitch may be larger than width * 4, so rows are copied one at a time and the
  // padding is left behind.
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
  SDL_UnlockSurface(rgba.get());
  image = std::move(out);
  return true;
}

// The pixels are moved into the shared asset, not copied, and `picture` keeps its old value if
// decoding fails.
bool ImageDecoder::DecodePicture(std::span<const std::uint8_t> bytes, std::string name, Picture& picture,
                                 std::string& error) const {
  DecodedImage image;
  if (!Decode(bytes, image, error)) return false;
  auto asset = std::make_shared<PictureAsset>();
  asset->name = std::move(name);
  asset->width = image.width;
  asset->height = image.height;
  asset->rgba = std::move(image.rgba);
  picture = std::move(asset);
  return true;
}

}  // namespace haul
