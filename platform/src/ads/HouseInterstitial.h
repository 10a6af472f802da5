#pragma once

#include <memory>
#include <optional>
#include <string>

#include "haul/ads/Interstitial.h"
#include "haul/core/Log.h"

namespace haul {

// An interstitial of the house's service: it reports loaded a set time of real seconds after
// its load call, and is used up once shown. Every call is logged; IsLoaded, asked once a
// frame by a waiting show routine, only when its answer changes.
class HouseInterstitial : public Interstitial, public std::enable_shared_from_this<HouseInterstitial> {
 public:
  // What an interstitial needs of its service.
  class Host {
   public:
    virtual ~Host() = default;
    virtual Log& log() = 0;
    // Real seconds from a load call to loaded; empty when nothing ever loads (no fill).
    virtual std::optional<float> loadSeconds() const = 0;
    // Takes it full-screen.
    virtual void Present(std::shared_ptr<HouseInterstitial> interstitial) = 0;
  };

  HouseInterstitial(Host& host, int number, std::string adUnitId);

  const std::string& adUnitId() const override { return adUnitId_; }
  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() override;
  void Show() override;

  int number() const { return number_; }
  // Real seconds pass for a load under way.
  void AdvanceLoad(float seconds);
  // The service is going: from now on it answers not loaded and shows nothing.
  void Detach() { host_ = nullptr; }

 private:
  enum class State { Created, Loading, Loaded, Shown };
  std::string Tag() const;

  Host* host_;
  int number_;
  std::string adUnitId_;
  State state_ = State::Created;
  float loadLeft_ = 0;  // real seconds
  float loadTook_ = 0;  // real seconds
  bool everLoads_ = false;
  std::optional<bool> answered_;  // the last answer IsLoaded gave
};

}  // namespace haul
