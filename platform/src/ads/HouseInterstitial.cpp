/*
 * Plays the part of an ad by counting down a load time taken from the host. LoadAd starts the
 * countdown, AdvanceLoad runs it down, and Show works only from the loaded state, which it ends by
 * passing the object to the host. Once host_ is null, LoadAd, AdvanceLoad and Show do nothing and
 * IsLoaded answers false.
 */
#include "HouseInterstitial.h"

#include <cstdio>

namespace haul {

namespace {
// Frame times are summed in floats: a load due after 90 frames must not slip to the 91st.
constexpr float kSlack = 1e-4f;  // seconds

std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
  return text;
}
}  // namespace

HouseInterstitial::HouseInterstitial(Host& host, int number, std::string adUnitId)
    : host_(&host), number_(number), adUnitId_(std::move(adUnitId)) {}

std::string HouseInterstitial::Tag() const {
  return "ads: interstitial " + std::to_string(number_) + ": ";
}

void HouseInterstitial::LoadAd(const AdRequest&) {
  if (!host_) return;
  const std::optional<float> seconds = host_->loadSeconds();
  state_ = State::Loading;
  // Forgets the last answer, so the first IsLoaded of the new load is logged even if it is the
  // same as before.
  answered_.reset();
  everLoads_ = seconds.has_value();
  loadLeft_ = seconds.value_or(0);
  loadTook_ = 0;
  host_->log().Info(Tag() + (everLoads_ ? "load" : "load (no fill: it will never load)"));
}

void HouseInterstitial::AdvanceLoad(float seconds) {
  if (state_ != State::Loading || !everLoads_ || !host_) return;
  loadLeft_ -= seconds;
  loadTook_ += seconds;
  if (loadLeft_ > kSlack) return;
  state_ = State::Loaded;
  host_->log().Info(Tag() + "loaded after " + Seconds(loadTook_));
}

bool HouseInterstitial::IsLoaded() {
  const bool loaded = host_ && state_ == State::Loaded;
  if (answered_ != loaded && host_) host_->log().Info(Tag() + (loaded ? "loaded? yes" : "loaded? no"));
  answered_ = loaded;
  return loaded;
}

void HouseInterstitial::Show() {
  if (!host_) return;
  if (state_ != State::Loaded) {
    host_->log().Info(Tag() + "show, but it is not loaded: nothing shown");
    return;
  }
  host_->log().Info(Tag() + "show");
  state_ = State::Shown;
  // shared_from_this needs a shared_ptr that already owns this object; without one it throws.
  host_->Present(shared_from_this());
}

}  // namespace haul
