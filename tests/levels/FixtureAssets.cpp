/*
 * Builds a temporary folder of symbolic links that takes the place of an assets folder for one
 * test, and deletes it when the object goes.
 */
#include "levels/FixtureAssets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestWorld.h"

namespace haul::testing {

FixtureAssets::FixtureAssets(const std::filesystem::path& fixture)
    : root_(std::filesystem::temp_directory_path() /
            ("haul-levels-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  namespace fs = std::filesystem;
  // The folder may be left from an earlier process with the same id, and create_symlink throws
  // when a name is already taken.
  fs::remove_all(root_);
  fs::create_directories(root_);
  // A relative link target would be resolved from the link's own folder, so targets are made
  // absolute.
  const fs::path game = fs::absolute(TestWorld::DefaultAssets());
  for (const auto& entry : fs::directory_iterator(game)) {
    const std::string name = entry.path().filename().string();
    if (name == "scenes" || name == "solutions" || name == "sounds") continue;
    fs::create_symlink(entry.path(), root_ / name);
  }
  // The tree holds the sounds' recipes; the build made the clips.
  fs::create_directory_symlink(HAUL_GENERATED_SOUNDS, root_ / "sounds");
  for (const char* own : {"scenes", "solutions"})
    if (fs::is_directory(fixture / own))
      fs::create_directory_symlink(fs::absolute(fixture / own), root_ / own);
}

FixtureAssets::~FixtureAssets() {
  std::error_code ec;
  // Removes the links without following them, so the game's data stays; the error_code overload
  // keeps a failure from throwing out of the destructor.
  std::filesystem::remove_all(root_, ec);
}

}  // namespace haul::testing
