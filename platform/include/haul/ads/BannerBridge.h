#pragma once

#include <cstdint>
#include <string>

namespace haul {

enum class BannerSize { IabBanner };  // 320 x 50
enum class BannerOrientation { Horizontal };
enum class BannerAnimation { None, SlideInFromLeft, FadeOut };
enum class BannerDebugLevel { Low, High };  // High also logs where the banner goes

// The position values are gravity flags, combined as their bits: one vertical and one
// horizontal flag place the banner.
namespace gravity {
inline constexpr std::int32_t kCenterHorizontal = 1;
inline constexpr std::int32_t kLeft = 3;
inline constexpr std::int32_t kRight = 5;
inline constexpr std::int32_t kCenterVertical = 16;
inline constexpr std::int32_t kTop = 48;
inline constexpr std::int32_t kBottom = 80;
}  // namespace gravity

// The banner strip. Nothing comes back from any of its calls: a banner that never shows
// changes nothing in the game.
class BannerBridge {
 public:
  virtual ~BannerBridge() = default;

  // (Re)starts the bridge: any banner on the screen goes, and the next Enable brings one in.
  virtual void Start(const std::string& publisherId, BannerSize size, BannerOrientation orientation,
                     std::int32_t firstPosition, std::int32_t secondPosition, bool testing,
                     BannerAnimation entrance, BannerAnimation exit, BannerDebugLevel debugLevel) = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

}  // namespace haul
