#pragma once

#include <string>

namespace haul {

// What an interstitial is loaded with. The game adds nothing to its requests (no keywords,
// test devices, targeting or extras), so there is nothing here to set; a service that
// offered such things would carry them in this type.
struct AdRequest {};

// One full-screen advertisement, created by the advertising service for an ad unit. Loading
// completes later inside the service; the game only asks, once a frame, whether it has.
class Interstitial {
 public:
  virtual ~Interstitial() = default;

  virtual const std::string& adUnitId() const = 0;
  // Starts loading; a second call starts over.
  virtual void LoadAd(const AdRequest& request) = 0;
  // True from the moment loading completed until it is shown: a shown advertisement is used
  // up and reports not loaded again.
  virtual bool IsLoaded() = 0;
  // Shows it over the game when it is loaded; otherwise nothing happens (and the log says so).
  virtual void Show() = 0;
};

}  // namespace haul
