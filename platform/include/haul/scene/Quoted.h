#pragma once

#include <string>
#include <string_view>

namespace haul {

// Scene-file text as error lines may show it: whatever the file holds, the line stays one
// printable line. Control bytes, the C1 controls and bytes that are not UTF-8 become \xNN,
// quotes and backslashes get a backslash, and text past a few hundred bytes is cut with
// "...". Well-formed UTF-8 letters pass as they are.
std::string Escaped(std::string_view text);

// Escaped text in double quotes.
std::string Quoted(std::string_view text);

}  // namespace haul
