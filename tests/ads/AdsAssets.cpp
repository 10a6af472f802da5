/*
 * Builds data folders and preference files in the system's temporary directory for the advertising
 * tests. A folder is mostly symlinks to existing assets, with settings.json linked or written from
 * text. Function-local statics keep the folders until the process exits normally; preference files
 * are left for the caller to delete. The process id in each path keeps test processes running side
 * by side apart.
 */
#include "AdsAssets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/GameServices.h"
#include "haul/core/Log.h"
#include "haul/prefs/PreferenceStore.h"

namespace haul::testing {

namespace {

namespace fs = std::filesystem;

// Links only: removing the folder leaves what the links point at alone.
struct Folder {
  fs::path path;
  explicit Folder(const std::string& name, const std::string& settingsJson = {})
      : path(fs::temp_directory_path() / ("haul-ads-" + name + "-" + std::to_string(::getpid()))) {
    const fs::path game = GameServices::SourceAssets();
    // A folder left by an earlier process with the same id would make the symlink calls below
    // throw.
    fs::remove_all(path);
    fs::create_directories(path);
    fs::create_directory_symlink(game / "pictures", path / "pictures");
    fs::create_directory_symlink(game / "prefabs", path / "prefabs");
    fs::create_directory_symlink(HAUL_GENERATED_SOUNDS, path / "sounds");
    fs::create_directory_symlink(fs::path(HAUL_TEST_FIXTURES) / "ads" / "fixtures" / "scenes",
                                 path / "scenes");
    if (settingsJson.empty())
      fs::create_symlink(game / "settings.json", path / "settings.json");
    else
      std::ofstream(path / "settings.json") << settingsJson;
  }
  ~Folder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

std::string AdsAssets() {
  static const Folder folder("assets");
  return folder.path.string();
}

std::string AdsAssetsWithSettings(const std::string& name, const std::string& settingsJson) {
  static std::map<std::string, std::unique_ptr<Folder>> folders;
  // The first call for a name fixes its settings; a later call with the same name returns that
  // folder and ignores settingsJson.
  auto& folder = folders[name];
  if (!folder) folder = std::make_unique<Folder>(name, settingsJson);
  return folder->path.string();
}

std::string PrefsWithAttempts(const std::string& name, std::int32_t attempts) {
  const fs::path file =
      fs::temp_directory_path() / ("haul-ads-" + std::to_string(::getpid()) + "-" + name + ".db");
  fs::remove(file);
  Log log(false);
  PreferenceStore::Open(file.string(), log)->SetInt("carpma", attempts);
  return file.string();
}

}  // namespace haul::testing
