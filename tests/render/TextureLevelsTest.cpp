// The mipmap levels made on the CPU: half the size, each texel the covered average, with
// nothing lost at the edge of an odd side.
#include "render/TextureLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace haul::testing {
namespace {

// A picture of one channel's values (the other three copy it), rows from the first.
std::vector<std::uint8_t> Grey(const std::vector<int>& values) {
  std::vector<std::uint8_t> texels;
  for (int v : values)
    for (int c = 0; c < 4; ++c) texels.push_back(static_cast<std::uint8_t>(v));
  return texels;
}

std::vector<int> Channel(const TextureLevels::Level& level, int channel) {
  std::vector<int> out;
  for (std::size_t i = static_cast<std::size_t>(channel); i < level.texels.size(); i += 4)
    out.push_back(level.texels[i]);
  return out;
}

struct Case {
  const char* what;
  int width, height;
  std::vector<int> texels;
  int belowWidth, belowHeight;
  std::vector<int> below;
};

TEST(TextureLevels, EachTexelIsTheAverageOfThoseItCovers) {
  const Case cases[] = {
      {"even sides: blocks of four", 4, 2, {0, 100, 200, 200, 100, 200, 40, 80}, 2, 1, {100, 130}},
      {"an odd side: three texels into one", 3, 1, {30, 60, 240}, 1, 1, {110}},
      {"an odd side: five into two, the middle shared", 5, 1, {0, 0, 250, 100, 100}, 2, 1, {50, 130}},
      {"one texel stays one texel", 1, 1, {77}, 1, 1, {77}},
      {"a column halves down only", 1, 4, {10, 30, 50, 70}, 1, 2, {20, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> texels = Grey(c.texels);
    const TextureLevels::Level level = TextureLevels::Below(texels.data(), c.width, c.height);
    EXPECT_EQ(level.width, c.belowWidth);
    EXPECT_EQ(level.height, c.belowHeight);
    for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(Channel(level, channel), c.below);
  }
}

TEST(TextureLevels, AChainDownToOneTexelKeepsThePicturesAverage) {
  // 7 x 3 texels of a ramp: every level down to 1 x 1 keeps the mean, within rounding.
  std::vector<int> ramp;
  for (int i = 0; i < 21; ++i) ramp.push_back(i * 12);
  std::vector<std::uint8_t> texels = Grey(ramp);
  TextureLevels::Level level{7, 3, texels};
  while (level.width > 1 || level.height > 1) {
    level = TextureLevels::Below(level.texels.data(), level.width, level.height);
    double sum = 0;
    for (int v : Channel(level, 0)) sum += v;
    EXPECT_NEAR(sum / (level.width * level.height), 120.0, 1.0) << level.width << "x" << level.height;
  }
}

}  // namespace
}  // namespace haul::testing
