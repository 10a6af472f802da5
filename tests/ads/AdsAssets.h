#pragma once

#include <cstdint>
#include <string>

namespace haul::testing {

// A data folder for the advertising tests: the game's pictures, prefabs, sounds and settings
// with the test scenes of tests/ads/fixtures/scenes. Made once per process.
std::string AdsAssets();

// A preference store file holding "carpma" = `attempts`, for runs of the program.
std::string PrefsWithAttempts(const std::string& name, std::int32_t attempts);

// Another such folder whose settings file holds `settingsJson`.
std::string AdsAssetsWithSettings(const std::string& name, const std::string& settingsJson);

}  // namespace haul::testing
