#pragma once

#include <cstdint>
#include <vector>

namespace haul {

// The smaller levels of a mipmapped texture, made on the CPU. A software GL makes them with a
// drawing pass of its own, and compiles that pass's shader for every new kind of texture: a
// tenth of a second each on the first frames, where averaging the texels here costs a
// millisecond or two.
class TextureLevels {
 public:
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // RGBA, premultiplied, rows one after another
  };

  // The level below one of `width` x `height` texels: half as many each way (never below 1),
  // each texel the average of the texels under it, weighted by how much of each it covers,
  // so a side of odd length loses nothing at its edge.
  static Level Below(const std::uint8_t* texels, int width, int height);
};

}  // namespace haul
