#pragma once

#include <filesystem>
#include <string>

namespace haul::testing {

// An assets folder of scene and prefab files a test writes, removed again with the test.
class WrittenAssets {
 public:
  WrittenAssets();
  ~WrittenAssets();
  WrittenAssets(const WrittenAssets&) = delete;
  WrittenAssets& operator=(const WrittenAssets&) = delete;

  void Prefab(const std::string& name, const std::string& json) const;
  void Scene(const std::string& name, const std::string& json) const;
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace haul::testing
