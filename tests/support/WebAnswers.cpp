/*
 * Builds response bodies for tests: a fixture's bytes, or the hand-made start of a PNG.
 */
#include "support/WebAnswers.h"

#include <fstream>
#include <iterator>

namespace haul::testing {

std::string FixtureBytes(const std::string& relative) {
  std::ifstream in(std::string(HAUL_TEST_FIXTURES) + "/" + relative, std::ios::binary);
  // A file that cannot be opened gives an empty string here, not a test failure.
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  const auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  // The chunk's length: two sizes of 4 bytes each and the 5 bytes after them.
  be32(13);
  png += "IHDR";
  be32(width);
  be32(height);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // the chunk's check: never read, since the size is refused first
  return png;
}

}  // namespace haul::testing
