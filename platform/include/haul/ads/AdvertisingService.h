#pragma once

#include <memory>
#include <optional>
#include <string>

#include "haul/ads/BannerBridge.h"
#include "haul/ads/Interstitial.h"
#include "haul/core/Engine.h"
#include "haul/core/Math.h"

namespace haul {

// The ids the build was given for its advertising (settings, not code).
struct AdvertisingIds {
  std::string interstitialAdUnitId;
  std::string bannerPublisherId;
};

// What the advertising shows at the moment, for run reports and tests. Rectangles are screen
// pixels from the bottom left, as input scripts count.
struct AdvertisingState {
  struct Shown {
    int number = 0;  // the interstitial's number in this run, from 1
    std::string adUnitId;
    float seconds = 0;                // real seconds it has been up
    std::optional<Rect> closeButton;  // empty until it may be closed
    Rect callToAction;
  };
  std::optional<Shown> interstitial;  // the full-screen advertisement up now, if any
  std::optional<Rect> banner;         // where the banner is, while one is on the screen
  bool fill = true;                   // false: interstitials never load, no banner shows
};

// Interstitials and the banner, as an engine system beside the engine. Behaviours find it
// with Find; the app gives it every frame before the game's (see HouseAdvertising).
class AdvertisingService : public EngineSystem {
 public:
  // The engine's advertising service; null when the engine has none.
  static AdvertisingService* Find(const Engine& engine);

  virtual const AdvertisingIds& ids() const = 0;

  virtual std::shared_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual AdRequest BuildRequest() = 0;
  virtual BannerBridge& banner() = 0;

  virtual AdvertisingState state() const = 0;
};

}  // namespace haul
