/*
 * Halves an RGBA image by averaging areas, in two one-dimensional passes. Footprints works out
 * once per axis which source texels each destination texel covers and with what weight; Below then
 * narrows every row into floats and sums those rows downwards. Values become bytes only at the
 * end, so nothing is rounded to a byte between the passes.
 */
#include "TextureLevels.h"

#include <algorithm>
#include <cmath>

namespace haul {

namespace {

struct Tap {
  int index;     // source texel
  float weight;  // share of the destination texel it covers
};

// For each of `to` texels along a side, the source texels among `from` under it.
std::vector<std::vector<Tap>> Footprints(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  // From 5 to 2 the scale is 2.5: texel 0 takes source texels 0, 1 and half of 2, with weights
  // 0.4, 0.4 and 0.2.
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * scale, b = (i + 1) * scale;
    // The limit of `from` keeps a slightly high rounding of b from reaching past the last source
    // texel.
    for (int j = static_cast<int>(std::floor(a)); j < std::min(from, static_cast<int>(std::ceil(b))); ++j) {
      const double covered = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
      if (covered > 0) taps[static_cast<std::size_t>(i)].push_back({j, static_cast<float>(covered / scale)});
    }
  }
  return taps;
}

}  // namespace

TextureLevels::Level TextureLevels::Below(const std::uint8_t* texels, int width, int height) {
  Level out;
  // A side of 1 stays 1 and its single tap has weight 1, so that axis is copied.
  out.width = std::max(width / 2, 1);
  out.height = std::max(height / 2, 1);
  const auto across = Footprints(width, out.width);
  const auto down = Footprints(height, out.height);
  // Across first, into one row of sums per source row; then down those rows.
  const std::size_t rowOut = static_cast<std::size_t>(out.width) * 4;
  std::vector<float> narrowed(rowOut * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = texels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    float* dst = narrowed.data() + static_cast<std::size_t>(y) * rowOut;
    for (int x = 0; x < out.width; ++x)
      for (const Tap& t : across[static_cast<std::size_t>(x)])
        for (int c = 0; c < 4; ++c)
          dst[x * 4 + c] +=
              t.weight * src[static_cast<std::size_t>(t.index) * 4 + static_cast<std::size_t>(c)];
  }
  out.texels.resize(rowOut * static_cast<std::size_t>(out.height));
  std::vector<float> sum(rowOut);
  for (int y = 0; y < out.height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const Tap& t : down[static_cast<std::size_t>(y)]) {
      const float* src = narrowed.data() + static_cast<std::size_t>(t.index) * rowOut;
      for (std::size_t i = 0; i < rowOut; ++i) sum[i] += t.weight * src[i];
    }
    std::uint8_t* dst = out.texels.data() + static_cast<std::size_t>(y) * rowOut;
    // The weights add up to 1 only within float error, hence the clamp.
    for (std::size_t i = 0; i < rowOut; ++i)
      dst[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
  }
  return out;
}

}  // namespace haul
