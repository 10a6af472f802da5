#include "FontLocator.h"

#include <filesystem>
#include <system_error>

namespace haul {

namespace {

bool IsFontFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The first of the usual places that holds the file: Debian's fonts-dejavu-core puts it in the
// first, other systems in the others.
std::string Standard(const char* fileName) {
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                             "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"}) {
    std::string path = std::string(folder) + fileName;
    if (IsFontFile(path)) return path;
  }
  return {};
}

}  // namespace

FontLocator::Files FontLocator::Find() {
  Files files;
  files.regular = Standard("DejaVuSans.ttf");
  files.bold = Standard("DejaVuSans-Bold.ttf");
  if (files.regular.empty()) files.regular = files.bold;
  return files;
}

}  // namespace haul
