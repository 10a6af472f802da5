#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace haul {

// A number written in JSON text that no float can hold: beyond ±3.4e38, or beyond what a
// double can hold at all (1e999). Numbers too small for a float are not faults: they read as 0.
struct NumberPastFloat {
  std::size_t byte;        // where the number starts
  std::string_view token;  // the number as written
};

// The first such number in `text`, read the way a JSON parser reads it; for text that is not
// JSON the answer is only a guess, and the parser has the last word.
std::optional<NumberPastFloat> FindNumberPastFloat(std::string_view text);

}  // namespace haul
