#pragma once

#include <cstdint>
#include <string>

namespace haul::testing {

// What test servers send: a fixture file's bytes (relative to the tests' folder), and the
// start of a PNG whose header claims a picture of that size, with no pixels after it.
std::string FixtureBytes(const std::string& relative);
std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height);

}  // namespace haul::testing
