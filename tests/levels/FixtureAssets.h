#pragma once

#include <filesystem>
#include <string>

namespace haul::testing {

// The game's data with a fixture's scenes and solutions in place of the shipped ones: a
// folder of links to the game's prefabs, pictures, settings and built sounds, removed again
// with the object. A fixture level so plays with everything a shipped level has.
class FixtureAssets {
 public:
  // `fixture` holds scenes/ and, if it has any, solutions/.
  explicit FixtureAssets(const std::filesystem::path& fixture);
  ~FixtureAssets();
  FixtureAssets(const FixtureAssets&) = delete;
  FixtureAssets& operator=(const FixtureAssets&) = delete;

  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace haul::testing
