/*
 * Turns asset names into paths under one root folder, and looks up pictures and sounds there. A
 * lookup checks the name, then the cache, then the disk, and yields an asset that holds the file's
 * path, not its contents.
 */
#include "haul/core/Resources.h"

#include <system_error>

namespace haul {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)), soundFolder_(root_ / "sounds") {}

// Slashes are not in the permitted set and a leading dot is refused, so "../door" fails while
// "door.old" passes.
bool Resources::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path Resources::ScenePath(std::string_view name) const {
  return root_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path Resources::PrefabPath(std::string_view name) const {
  return root_ / "prefabs" / (std::string(name) + ".json");
}

Picture Resources::LoadPicture(std::string_view name) const {
  if (!IsPlainName(name)) return nullptr;
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  Picture found;
  // The order decides between files of one name: with both door.svg and door.png present, the svg
  // is taken.
  for (const char* ext : {".svg", ".png", ".jpg"}) {
    std::filesystem::path file = root_ / "pictures" / (std::string(name) + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      auto asset = std::make_shared<PictureAsset>();
      asset->name = std::string(name);
      asset->file = std::move(file);
      found = std::move(asset);
      break;
    }
  }
  // A miss is stored as null too, so the disk is searched once per name and a file added later is
  // not noticed.
  pictures_.emplace(std::string(name), found);
  return found;
}

}  // namespace haul

namespace haul {

AudioClip Resources::LoadClip(std::string_view name) const {
  if (!IsPlainName(name)) return nullptr;
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  AudioClip found;
  std::filesystem::path file = soundFolder_ / (std::string(name) + ".wav");
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec))
    found = std::make_shared<AudioClipAsset>(AudioClipAsset{std::string(name), std::move(file)});
  clips_.emplace(std::string(name), found);
  return found;
}

}  // namespace haul
