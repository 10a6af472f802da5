#include "app/GameServices.h"

#include <filesystem>

#include "app/ComponentCatalog.h"
#include "haul/web/CurlWebService.h"
#include "haul/web/DesktopUrlOpener.h"
#include "shell/ShellBehaviours.h"
#include "shell/debe.h"
#include "shell/tanitim.h"
#include "shell/z_kamyonindir.h"

#ifndef HAUL_SOURCE_ASSETS
#define HAUL_SOURCE_ASSETS "assets"
#endif

namespace haul {

std::string GameServices::SourceAssets() {
  return HAUL_SOURCE_ASSETS;
}

GameServices::GameServices(const Settings& settings) : log_(settings.echoLog), resources_(settings.assets) {
  ResetClassWideValues();
#ifdef HAUL_GENERATED_SOUNDS
  // The source tree holds only the sound recipes; the build made the clips in its own folder.
  if (std::error_code ec; std::filesystem::equivalent(resources_.root(), HAUL_SOURCE_ASSETS, ec))
    resources_.SetSoundFolder(HAUL_GENERATED_SOUNDS);
#endif
  settings_ = GameSettings::Read(resources_.root() / "settings.json", settings.overrides, log_);
  SetShellLinks(settings_.links);
  // The menus' store links are the build's to choose; the behaviours only know their class.
  tanitim::productId = settings_.introProductId;
  z_kamyonindir::productId = settings_.storeButtonProductId;
  debe::promotionUrl = settings_.promotionUrl;
  prefs_ = PreferenceStore::Open(settings.prefs, log_);
  RegisterAllComponents(registry_);
  loader_ = std::make_unique<SceneLoader>(registry_, resources_, log_);
  engine_ = std::make_unique<Engine>(log_, *prefs_, resources_, *loader_);
  engine_->SetUrlPolicy(UrlPolicy(settings_.storeDetailsPrefix));
  if (settings.openLinks) engine_->SetUrlOpener(std::make_unique<DesktopUrlOpener>(log_));
  engine_->SetWebService(std::make_unique<CurlWebService>(log_, settings_.web));
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  engine_->AddSystem(physics_.get());
  uiEvents_ = std::make_unique<UiEventSystem>(*engine_);
  engine_->AddSystem(uiEvents_.get());
  const bool fill = settings_.ads && settings.ads;
  if (!fill)
    log_.Info(std::string("ads: no advertisements this run (") +
              (settings.ads ? "the ads setting" : "--no-ads") +
              "): interstitials never load and no banner shows");
  ads_ = std::make_unique<HouseAdvertising>(
      *engine_, HouseAdvertising::Settings{.ids = {.interstitialAdUnitId = settings_.interstitialAdUnitId,
                                                   .bannerPublisherId = settings_.bannerPublisherId},
                                           .loadSeconds = settings_.adLoadSeconds,
                                           .fill = fill,
                                           .link = settings_.houseAdLink});
  engine_->AddSystem(ads_.get());
}

bool GameServices::RunFrame(float seconds, const InputSnapshot& input) {
  if (ads_->TakeFrame(seconds, input)) {
    // The advert's own link may have started an opener; the engine, standing still, would
    // not collect it until the advert closes. Transfers go on too: their clocks do.
    engine_->urlOpener().Poll();
    engine_->web().Poll();
    return false;
  }
  engine_->RunFrame(seconds, input);
  return true;
}

}  // namespace haul
