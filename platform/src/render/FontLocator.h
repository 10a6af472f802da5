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

  // Looks where the font packages put the files. No font service is asked: a subprocess or
  // fontconfig's own start-up (it reads every configuration file and font cache) would cost a
  // start more than the few file checks.
  static Files Find();
};

}  // namespace haul
