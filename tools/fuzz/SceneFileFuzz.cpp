// Feeds arbitrary bytes to the scene loader as a scene file, and runs a few frames of
// whatever it accepts: a file the loader takes must not crash the game either, so the
// behaviours' first frames and physics steps are part of what is fuzzed. The real prefabs
// of the game's assets are there to be placed, overridden and nested.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ComponentCatalog.h"
#include "app/GameServices.h"

namespace {

haul::GameServices& Services() {
  static haul::GameServices services(
      {.assets = haul::GameServices::SourceAssets(), .prefs = ":memory:", .echoLog = false});
  return services;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  haul::GameServices& s = Services();
  haul::ResetClassWideValues();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<haul::SceneObject>> roots;
  if (s.loader().BuildFromText(text, "fuzz.json", s.engine(), roots)) {
    s.engine().SetScene("fuzz", std::move(roots));
    const haul::InputSnapshot idle;
    for (int frame = 0; frame < 3; ++frame) s.engine().RunFrame(1.0f / 60.0f, idle);
  }
  s.engine().SetScene("empty", {});
  s.log().Forget();
  return 0;
}
