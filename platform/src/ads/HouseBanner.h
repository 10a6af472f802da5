#pragma once

#include <optional>
#include <string>
#include <vector>

#include "haul/ads/BannerBridge.h"
#include "haul/core/Log.h"
#include "haul/core/Math.h"
#include "haul/core/Resources.h"
#include "haul/gui/Gui.h"

namespace haul {

// Where a banner of `size` goes on a screen, by its gravity flags, without covering any of
// `keepClear` (screen pixels from the bottom left, as is the result). It keeps to its edge
// and slides along it as little as it must to pass what is in the way; where no place along
// the edge is free it moves away from the edge past what blocks it, but never beyond the
// middle of the screen. Empty when there is no room at all.
struct BannerPlace {
  Rect rect;
  float spanLeft = 0;  // the free stretch of the row it sits in begins here
};
std::optional<BannerPlace> PlaceBanner(Vec2 screen, Vec2 size, std::int32_t gravityFlags,
                                       const std::vector<Rect>& keepClear, float margin);

// The house's banner for the car kit: 320 x 50 on a screen 600 pixels high, scaled with the
// screen's height (384 x 60 at 720, 256 x 40 at 480): large enough to read on a small
// screen, narrow enough to pass between the lever and the pedals of the driving screen. Enabled, it comes in
// as the bridge was started (sliding in from the left, fading in as it goes: it never passes over what it
// keeps clear of); disabled, it leaves (fading out). It takes no input: touches under it reach the game as if
// it were not there.
class HouseBanner : public BannerBridge {
 public:
  static constexpr float kReferenceHeight = 600;  // pixels
  static constexpr float kEnterSeconds = 0.35f;
  static constexpr float kLeaveSeconds = 0.30f;

  HouseBanner(Log& log, const Resources& resources, bool fill);

  void Start(const std::string& publisherId, BannerSize size, BannerOrientation orientation,
             std::int32_t firstPosition, std::int32_t secondPosition, bool testing, BannerAnimation entrance,
             BannerAnimation exit, BannerDebugLevel debugLevel) override;
  void Enable() override;
  void Disable() override;

  // Real seconds for the entrance and exit.
  void Advance(float seconds);
  // True while there is a banner to draw (coming, shown or going).
  bool onScreen() const { return phase_ != Phase::Hidden; }
  // Places it for this frame and draws it into a GUI pass (begun and ended by the caller).
  // `keepClear`: the controls on the screen, screen pixels from the bottom left.
  void Draw(Gui& gui, const std::vector<Rect>& keepClear);
  // Where it sits (or comes to rest), screen pixels from the bottom left; empty while none
  // is on the screen or there was no room for it.
  const std::optional<Rect>& placed() const { return placed_; }

 private:
  enum class Phase { Hidden, Entering, Shown, Leaving };

  Log& log_;
  Picture picture_;
  bool fill_;
  bool started_ = false;
  std::int32_t gravity_ = gravity::kBottom | gravity::kCenterHorizontal;
  BannerAnimation entrance_ = BannerAnimation::None;
  BannerAnimation exit_ = BannerAnimation::None;
  BannerDebugLevel debug_ = BannerDebugLevel::Low;
  Phase phase_ = Phase::Hidden;
  float phaseSeconds_ = 0;
  std::optional<Rect> placed_;
};

}  // namespace haul
