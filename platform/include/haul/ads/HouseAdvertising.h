#pragma once

#include <memory>
#include <optional>
#include <string>

#include "haul/ads/AdvertisingService.h"
#include "haul/gui/GuiDrawList.h"
#include "haul/input/InputSnapshot.h"

namespace haul {

// The desktop's advertising: the house's own advertisements for the car kit, with no network
// and no outside code. An interstitial reports loaded `loadSeconds` of real time after its
// load call; shown, it fills the screen with its picture, headline and call to action, and a
// close button after two seconds (Escape closes it too, from then on). The banner is a strip
// that keeps off the controls on the screen (see HouseBanner). Without fill (--no-ads)
// interstitials never load and no banner shows; the game plays on as if none were offered.
//
// A shown interstitial holds the screen as one does on a phone: the app hands every frame to
// TakeFrame first, and while it answers true the game's frame is not run at all (no game
// time, no input for the game) while the advertisement takes the frame's input and is drawn
// alone. Closing it gives the next frame back to the game where it was.
//
// Headless it is the same service: what it would draw is in overlay() for tests and reports;
// in a window an AdvertisementPainter draws it.
//
// Every call into it is logged ("ads: ..."), so a run's log shows the sequence.
class HouseAdvertising : public AdvertisingService {
 public:
  struct Settings {
    AdvertisingIds ids;
    float loadSeconds = 1.0f;  // real seconds from a load call to loaded
    bool fill = true;          // false: interstitials never load and no banner shows
    std::string link;          // the car kit's page, opened by the call to action; empty: none
  };

  HouseAdvertising(Engine& engine, Settings settings);
  HouseAdvertising(const HouseAdvertising&) = delete;
  HouseAdvertising& operator=(const HouseAdvertising&) = delete;
  // Leaves the engine's systems. Interstitials still held elsewhere (a class-wide field) go
  // quiet: not loaded, nothing shown.
  ~HouseAdvertising() override;

  const AdvertisingIds& ids() const override;
  std::shared_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override;
  AdRequest BuildRequest() override;
  BannerBridge& banner() override;
  AdvertisingState state() const override;

  // Once a frame, before the game's, with the frame's real seconds and input. Loads and the
  // banner's animations move on this time, paused game or not. True when an advertisement
  // holds the screen this frame: it took the input, and the game's frame must not run.
  bool TakeFrame(float seconds, const InputSnapshot& input);
  bool holdsScreen() const;

  // What the advertising draws this frame, a GUI pass of its own in the screen's GUI pixels:
  // over the game's frame, or alone while it holds the screen. Empty when nothing shows.
  const GuiDrawList& overlay() const;
  // The screen the overlay was laid out for, GUI pixels.
  Vec2 overlaySize() const;

  // Lays out the banner, or an advertisement shown during this frame, over the game's frame.
  void DrawGui() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
