/*
 * Keeps a temporary folder, with prefabs and scenes inside, for as long as the object lives.
 */
#include "support/WrittenAssets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace haul::testing {

// Process id and test name keep concurrent tests apart; current_test_info is null outside a
// running test, so construct this inside one.
WrittenAssets::WrittenAssets()
    : root_(std::filesystem::temp_directory_path() /
            ("haul-assets-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  std::filesystem::create_directories(root_ / "prefabs");
  std::filesystem::create_directories(root_ / "scenes");
}

WrittenAssets::~WrittenAssets() {
  std::error_code ec;
  // With ec, a failed removal is not thrown out of the destructor.
  std::filesystem::remove_all(root_, ec);
}

void WrittenAssets::Prefab(const std::string& name, const std::string& json) const {
  std::ofstream(root_ / "prefabs" / (name + ".json"), std::ios::binary) << json;
}

void WrittenAssets::Scene(const std::string& name, const std::string& json) const {
  std::ofstream(root_ / "scenes" / (name + ".json"), std::ios::binary) << json;
}

}  // namespace haul::testing
