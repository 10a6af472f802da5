#pragma once

#include <string>

namespace haul {

// Where the game's font (DejaVu Sans, from the fonts-dejavu-core package) is on this machine.
class FontLocator {
 public:
  struct Files {
    std::string regular;  // empty: no font found
    std::string bold;     // empty: draw bold by emboldening the regular face
  };

  // Asks fontconfig's fc-match when it is installed, else looks in the usual folders.
  static Files Find();

 private:
  static std::string FromFontconfig(const std::string& fcMatch, const char* pattern);
  static std::string OnPath(const char* program);
};

}  // namespace haul
