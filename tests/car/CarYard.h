#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "haul/input/InputSnapshot.h"
#include "haul/render/ScreenPicture.h"
#include "haul/ui/UiImage.h"
#include "support/TestWorld.h"

// The car kit's car on a flat yard with its screen controls and its three cameras, wired as
// the carkit scene wires them, and where its controls are on the screen.
namespace haul::testing::caryard {

inline constexpr const char* kYard = R"({"objects": [
  {"name": "Terrain", "scale": [400, 1, 400], "components": [{"type": "BoxCollider", "center": [0, -0.5, 0]}]},
  {"prefab": "Car", "name": "Car", "overrides": {"": {"car": {"palancaCambios": "CarControls/Lever",
    "gazver": "CarControls/Gas", "frenver": "CarControls/Brake", "kol": "CarControls/SteeringWheel"}}}},
  {"name": "CarCamera", "position": [0, 1.15, -7.5], "components": [{"type": "Camera"}, {"type": "AudioListener"},
    {"type": "carCamera", "target": "Car", "height": 1.15, "ignoreLayers": 256}]},
  {"prefab": "CarControls", "name": "CarControls", "overrides": {"CameraButton": {"cameracontrol": {
    "cam": ["CarCamera", "Car/CabinCamera", "Car/BonnetCamera"], "hands": "Car/Hands"}}}},
  {"name": "Help", "components": [{"type": "help"}]}
]})";

inline void Load(TestWorld& world) {
  ASSERT_TRUE(world.LoadText(kYard, "caryard")) << world.loader().lastError();
}

// The middle of a screen picture or of the steering wheel's picture, in screen pixels.
inline Vec2 Middle(TestWorld& world, std::string_view path) {
  const SceneObject& o = world.Object(path);
  Rect r;
  if (const auto* p = o.GetComponent<ScreenPicture>())
    r = p->ScreenRect();
  else
    r = world.Get<UiImage>(path).ScreenRect();
  return Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

inline InputSnapshot Phone(std::vector<Touch> touches) {
  InputSnapshot s;
  s.platform = Platform::Android;
  s.touches = std::move(touches);
  return s;
}

inline InputSnapshot Desktop() {
  return InputSnapshot{};
}

}  // namespace haul::testing::caryard
