#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haul {

// A picture resource: a named piece of artwork in assets/pictures, or a picture made in
// memory (a download, already decoded and checked). Drawing code decodes a file when it is
// first shown; game code only passes the handle around.
struct PictureAsset {
  std::string name;
  std::filesystem::path file;  // empty for a picture made in memory
  // A picture made in memory: its pixels, rows from the top, red, green, blue and alpha.
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<std::uint8_t> rgba;
  bool inMemory() const { return file.empty(); }
};
using Picture = std::shared_ptr<const PictureAsset>;

// A sound clip: a WAV file made at build time from a recipe in assets/sounds.
struct AudioClipAsset {
  std::string name;
  std::filesystem::path file;
};
using AudioClip = std::shared_ptr<const AudioClipAsset>;

// Finds the game's data files below one assets folder.
class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path ScenePath(std::string_view name) const;
  std::filesystem::path PrefabPath(std::string_view name) const;

  // The picture of that name, or an empty handle when there is none. Names are plain file
  // names without extension; anything that could reach outside the folder finds nothing.
  Picture LoadPicture(std::string_view name) const;

  // True for names that can only name a file directly inside one of the asset folders.
  static bool IsPlainName(std::string_view name);

  // The clip of that name (NAME.wav in the sound folder), or an empty handle.
  AudioClip LoadClip(std::string_view name) const;
  // Where the build put the generated sound clips; by default root()/sounds.
  void SetSoundFolder(std::filesystem::path folder) { soundFolder_ = std::move(folder); }
  const std::filesystem::path& soundFolder() const { return soundFolder_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path soundFolder_;
  mutable std::map<std::string, AudioClip, std::less<>> clips_;
  mutable std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace haul
