// Pictures from outside: PNG and JPEG decode; files over the byte or size limits, or that are
// no PNG or JPEG, are refused from their header before any decoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "haul/render/ImageDecoder.h"

namespace haul {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Fixture(const std::string& name) {
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/render/fixtures/" + name, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// Byte by byte on purpose: GCC 12 at -O3 misreads vector::insert of a list and resize on a
// freshly built vector as writes out of bounds (-Warray-bounds, -Wstringop-overflow).
void Append(Bytes& b, std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t v : bytes) b.push_back(v);
}

// Bytes after the header that are no image data.
void Pad(Bytes& b) {
  for (int i = 0; i < 64; ++i) b.push_back(0xAB);
}

void Put32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG signature and IHDR claiming that size, followed by bytes that are no image data.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes b;
  Append(b, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  Put32(b, 13);
  Append(b, {'I', 'H', 'D', 'R'});
  Put32(b, width);
  Put32(b, height);
  Append(b, {8, 6, 0, 0, 0, 0, 0, 0, 0});
  Pad(b);
  return b;
}

// SOI, an APP0 segment to step over, then a baseline frame header of that size.
Bytes JpegHeader(int width, int height) {
  Bytes b;
  Append(b, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0x00, 0x11, 0x08});
  Append(b, {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
             static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width)});
  Pad(b);
  return b;
}

TEST(ImageDecoder, DecodesPngAndJpegWithTheirHeadersSizes) {
  const ImageDecoder decoder;
  DecodedImage png;
  std::string error;
  ASSERT_TRUE(decoder.Decode(Fixture("six_pixels.png"), png, error)) << error;
  ASSERT_EQ(png.width, 3);
  ASSERT_EQ(png.height, 2);
  // Rows from the top: red, green, blue / white, black, see-through.
  const std::vector<std::uint8_t> expected = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,
                                              255, 255, 255, 255, 0, 0,   0, 255, 10, 20, 30,  0};
  EXPECT_EQ(png.rgba, expected);

  DecodedImage jpeg;
  ASSERT_TRUE(decoder.Decode(Fixture("grey_16x8.jpg"), jpeg, error)) << error;
  EXPECT_EQ(jpeg.width, 16);
  EXPECT_EQ(jpeg.height, 8);
  ASSERT_EQ(jpeg.rgba.size(), 16u * 8u * 4u);
  EXPECT_NEAR(jpeg.rgba[0], 128, 4);
  EXPECT_EQ(jpeg.rgba[3], 255);
}

TEST(ImageDecoder, RefusesFromTheHeaderWhatIsTooLargeOrNoPicture) {
  ImageDecoder::Limits limits;
  limits.maxBytes = 4096;
  limits.maxWidth = 1024;
  limits.maxHeight = 512;
  const ImageDecoder decoder(limits);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;  // part of the refusal
  };
  const Case cases[] = {
      {"PNG wider than allowed", PngHeader(1025, 10), "1025x10 pixels is over the limit of 1024x512"},
      {"PNG taller than allowed", PngHeader(10, 513), "over the limit"},
      {"JPEG taller than allowed", JpegHeader(16, 600), "16x600 pixels is over the limit"},
      {"more bytes than allowed", Bytes(4097, 0), "4097 bytes is over the limit of 4096"},
      {"PNG of no size", PngHeader(0, 5), "impossible size"},
      {"PNG cut short", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, "cut short"},
      {"JPEG with data before any frame header", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 1, 2},
       "without a frame header"},
      {"GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG or JPEG"},
      {"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}, "not a PNG or JPEG"},
      {"nothing", Bytes{}, "not a PNG or JPEG"},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    image.width = 7;
    std::string error;
    EXPECT_FALSE(decoder.Decode(c.bytes, image, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(image.width, 7) << c.what << ": a refused picture leaves the image alone";
  }
  // Within the limits, a header that promises a picture still has to decode.
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(decoder.Decode(PngHeader(8, 8), image, error));
  EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
}

TEST(ImageDecoder, ReadsTheSizeFromTheHeaderAlone) {
  ImageDecoder::Header h;
  std::string error;
  ASSERT_TRUE(ImageDecoder::ReadHeader(JpegHeader(4000, 3000), h, error)) << error;
  EXPECT_EQ(h.format, ImageDecoder::Format::Jpeg);
  EXPECT_EQ(h.width, 4000);
  EXPECT_EQ(h.height, 3000);
  ASSERT_TRUE(ImageDecoder::ReadHeader(Fixture("six_pixels.png"), h, error)) << error;
  EXPECT_EQ(h.format, ImageDecoder::Format::Png);
  EXPECT_EQ(h.width, 3);
}

}  // namespace
}  // namespace haul
