/*
 * Finds the banner a place clear of the controls on the screen, times its entrance and exit, and
 * draws it. Start stores the settings and leaves it hidden, Enable and Disable switch its phase,
 * Advance moves the timed phases on, and Draw looks for a place afresh on each call. The phase
 * ties them together: it decides whether there is anything to draw and which animation applies.
 * Placement works in screen pixels with y up, and the result is turned into the GUI's y-down
 * pixels only for drawing.
 */
#include "HouseBanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace haul {

namespace {

constexpr std::int32_t kVerticalBits = 0x70;
constexpr std::int32_t kHorizontalBits = 0x07;
constexpr Vec2 kBannerSize{320, 50};  // pixels at the reference height
constexpr float kMargin = 6;          // pixels at the reference height, kept from any control
constexpr Color kClear{1, 1, 1, 0};

const char* Name(BannerAnimation a) {
  switch (a) {
    case BannerAnimation::None:
      return "none";
    case BannerAnimation::SlideInFromLeft:
      return "slide in from the left";
    case BannerAnimation::FadeOut:
      return "fade out";
  }
  return "?";
}

// The comparisons are strict, so a gap of exactly `margin` counts as clear: a control from y = 0
// to 100 with a margin of 6 does not block a row starting at 106.
bool Across(const Rect& r, float y, float height, float margin) {
  return r.y < y + height + margin && r.y + r.height > y - margin;
}

bool Overlaps(const Rect& r, float x, float width, float margin) {
  return x < r.x + r.width + margin && x + width > r.x - margin;
}

}  // namespace

std::optional<BannerPlace> PlaceBanner(Vec2 screen, Vec2 size, std::int32_t gravityFlags,
                                       const std::vector<Rect>& keepClear, float margin) {
  // This also keeps the upper bound of the clamp below from going under 0, which std::clamp does
  // not allow.
  if (size.x > screen.x || size.y > screen.y) return std::nullopt;
  // Flags that match no named case fall back to the centre horizontally and to the bottom edge
  // vertically.
  const std::int32_t vertical = gravityFlags & kVerticalBits, horizontal = gravityFlags & kHorizontalBits;
  const float wantX = horizontal == gravity::kLeft    ? 0
                      : horizontal == gravity::kRight ? screen.x - size.x
                                                      : (screen.x - size.x) / 2;
  const bool top = vertical == gravity::kTop, middle = vertical == gravity::kCenterVertical;
  float y = top ? screen.y - size.y : middle ? (screen.y - size.y) / 2 : 0;

  // Each round tries one row; a row with no room sends the banner past the nearest control
  // in it. Every round passes at least one control, so there are at most as many as controls.
  for (std::size_t round = 0; round <= keepClear.size(); ++round) {
    std::optional<float> best;
    // Takes x only if no control in this row is in its way and it lies nearer to the wanted place
    // than the best so far; on a tie the earlier candidate stays.
    auto consider = [&](float x) {
      x = std::clamp(x, 0.0f, screen.x - size.x);
      for (const Rect& r : keepClear)
        if (Across(r, y, size.y, margin) && Overlaps(r, x, size.x, margin)) return;
      if (!best || std::abs(x - wantX) < std::abs(*best - wantX)) best = x;
    };
    // The nearest free place is either the wanted one or one right beside a control, so these
    // candidates are enough. With a screen 1000 wide, a banner of 320 and a margin of 6, the
    // centre is 340; a control from 400 to 500 blocks it and offers 74 or 506, and 506 is nearer.
    consider(wantX);
    for (const Rect& r : keepClear) {
      if (!Across(r, y, size.y, margin)) continue;
      consider(r.x - margin - size.x);
      consider(r.x + r.width + margin);
    }
    if (best) {
      // The furthest right end, margin included, among the controls to the left of the chosen
      // place; 0 when there are none. The entrance slides in from no further left than this.
      float spanLeft = 0;
      for (const Rect& r : keepClear)
        if (Across(r, y, size.y, margin) && r.x + r.width + margin <= *best)
          spanLeft = std::max(spanLeft, r.x + r.width + margin);
      return BannerPlace{Rect{*best, y, size.x, size.y}, spanLeft};
    }
    // A vertically centred banner has no edge to move away from, so it only ever tries its own
    // row.
    if (middle) return std::nullopt;
    std::optional<float> next;
    for (const Rect& r : keepClear) {
      if (!Across(r, y, size.y, margin)) continue;
      // Of all the controls blocking this row, the one needing the smallest move sets the next
      // row, so no nearer free row is jumped over. At the bottom edge, a control from y = 0 to 80
      // with a margin of 6 sends the banner to 86.
      const float past = top ? r.y - margin - size.y : r.y + r.height + margin;
      if (!next || (top ? past > *next : past < *next)) next = past;
    }
    if (!next) return std::nullopt;
    y = *next;
    // The whole banner must stay in its own half: on a screen 600 high with a banner of 50, a
    // bottom banner may rise to y = 250 and a top one may sink to y = 300.
    if (top ? y < screen.y / 2 : y + size.y > screen.y / 2) return std::nullopt;
  }
  return std::nullopt;
}

HouseBanner::HouseBanner(Log& log, const Resources& resources, bool fill)
    : log_(log), picture_(resources.LoadPicture("HouseAdBanner")), fill_(fill) {}

// Also takes down a banner that is already up, at once and without its exit; it then needs a new
// Enable.
void HouseBanner::Start(const std::string& publisherId, BannerSize, BannerOrientation,
                        std::int32_t firstPosition, std::int32_t secondPosition, bool testing,
                        BannerAnimation entrance, BannerAnimation exit, BannerDebugLevel debugLevel) {
  log_.Info("ads: banner: start (publisher " + publisherId + ", IAB banner 320x50, horizontal, position " +
            std::to_string(firstPosition) + " + " + std::to_string(secondPosition) + ", testing " +
            (testing ? "on" : "off") + ", entrance " + Name(entrance) + ", exit " + Name(exit) + ", debug " +
            (debugLevel == BannerDebugLevel::Low ? "low" : "high") + ")");
  started_ = true;
  // The two positions are merged as flags, so either one may carry the vertical part and the other
  // the horizontal.
  gravity_ = firstPosition | secondPosition;
  entrance_ = entrance;
  exit_ = exit;
  debug_ = debugLevel;
  phase_ = Phase::Hidden;
  placed_.reset();
}

void HouseBanner::Enable() {
  if (!started_) {
    log_.Info("ads: banner: enable, before the bridge was started: nothing shows");
    return;
  }
  if (!fill_) {
    log_.Info("ads: banner: enable (no fill: nothing shows)");
    return;
  }
  log_.Info("ads: banner: enable");
  // Enabling a banner that is entering or shown leaves its animation alone, while one on its way
  // out starts its entrance again from 0.
  if (phase_ == Phase::Hidden || phase_ == Phase::Leaving) {
    phase_ = entrance_ == BannerAnimation::None ? Phase::Shown : Phase::Entering;
    phaseSeconds_ = 0;
  }
}

void HouseBanner::Disable() {
  log_.Info("ads: banner: disable");
  if (phase_ == Phase::Entering || phase_ == Phase::Shown) {
    phase_ = exit_ == BannerAnimation::None ? Phase::Hidden : Phase::Leaving;
    phaseSeconds_ = 0;
    // Without an exit animation there is no Leaving phase for Advance to finish, so the place is
    // cleared here.
    if (phase_ == Phase::Hidden) placed_.reset();
  }
}

void HouseBanner::Advance(float seconds) {
  if (phase_ != Phase::Entering && phase_ != Phase::Leaving) return;
  phaseSeconds_ += std::max(seconds, 0.0f);
  if (phase_ == Phase::Entering && phaseSeconds_ >= kEnterSeconds) phase_ = Phase::Shown;
  if (phase_ == Phase::Leaving && phaseSeconds_ >= kLeaveSeconds) {
    phase_ = Phase::Hidden;
    placed_.reset();
  }
}

void HouseBanner::Draw(Gui& gui, const std::vector<Rect>& keepClear) {
  const float width = static_cast<float>(gui.width()), height = static_cast<float>(gui.height());
  const float scale = height / kReferenceHeight;
  const Vec2 size = kBannerSize * scale;
  const std::optional<BannerPlace> place =
      PlaceBanner(Vec2(width, height), size, gravity_, keepClear, kMargin * scale);
  // Compares with the place kept from the last draw, so it must come before `placed_` is updated;
  // a banner that stays put is then not logged again on every frame.
  if (debug_ == BannerDebugLevel::High &&
      (place ? std::optional<Rect>(place->rect) : std::nullopt) != placed_)
    log_.Info(place ? "ads: banner: placed at " + std::to_string(place->rect.x) + ", " +
                          std::to_string(place->rect.y)
                    : std::string("ads: banner: no room on the screen"));
  if (!place) {
    placed_.reset();
    return;
  }
  // This is the resting place, even while the banner is still sliding towards it.
  placed_ = place->rect;

  float x = place->rect.x, alpha = 1;
  if (phase_ == Phase::Entering && entrance_ == BannerAnimation::SlideInFromLeft) {
    const float t = std::clamp(phaseSeconds_ / kEnterSeconds, 0.0f, 1.0f);
    // Fast at first and slow at the end: half the time, t = 0.5, gives 1 - 0.125 = 0.875 of the
    // way.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    // Starts half a banner's width to the left, or at the start of the free stretch if that is
    // nearer, so the slide stays clear of the controls. With x = 340, a width of 320 and nothing
    // to the left, it runs from 180 and is at 320 by t = 0.5. Where a control ends right beside
    // the banner, `from` equals x and it only fades in.
    const float from = std::max(place->spanLeft, x - size.x / 2);
    x = from + (x - from) * eased;
    alpha = eased;
  } else if (phase_ == Phase::Leaving && exit_ == BannerAnimation::FadeOut) {
    // Fades in place from 1 to 0: halfway through kLeaveSeconds alpha is 0.5.
    alpha = 1 - std::clamp(phaseSeconds_ / kLeaveSeconds, 0.0f, 1.0f);
  }
  const Rect r{x, height - place->rect.y - size.y, size.x, size.y};  // GUI pixels, y down
  gui.color = Color{1, 1, 1, alpha};
  gui.backgroundColor = kClear;
  gui.contentColor = Color{1, 1, 1, 1};
  gui.DrawPicture(r, picture_);

  // Font sizes are shares of the banner's height, so text scales with it, and never fall below 1.
  const auto font = [&](float share) { return std::max(1, static_cast<int>(std::lround(share * size.y))); };
  gui.skin.label.bold = true;
  gui.skin.label.fontSize = font(0.36f);
  gui.Label(Rect{r.x + 0.18f * r.width, r.y + 0.06f * r.height, 0.56f * r.width, 0.5f * r.height}, "CAR KIT");
  gui.skin.label.bold = false;
  gui.skin.label.fontSize = font(0.25f);
  gui.contentColor = Color{0.80f, 0.86f, 0.95f, 1};
  gui.Label(Rect{r.x + 0.18f * r.width, r.y + 0.50f * r.height, 0.58f * r.width, 0.45f * r.height},
            "Drift the back roads");
  gui.contentColor = Color{1, 1, 1, 1};
  gui.skin.box.bold = true;
  gui.skin.box.fontSize = font(0.27f);
  // A box's text sits at its upper centre: start it so that one line fills the pill's middle.
  const float line = static_cast<float>(gui.skin.box.fontSize) * 1.17f;
  // It ends with the banner, so nothing of it reaches the controls the banner keeps clear of.
  const float top = (r.height - line) / 2 - 4;
  gui.Box(Rect{r.x + 0.765f * r.width, r.y + top, 0.2f * r.width, r.height - top}, "PLAY");
}

}  // namespace haul
