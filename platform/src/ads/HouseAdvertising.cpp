#include "haul/ads/HouseAdvertising.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "HouseAdScreen.h"
#include "HouseBanner.h"
#include "HouseInterstitial.h"
#include "haul/gui/Gui.h"
#include "haul/render/ScreenPicture.h"
#include "haul/ui/UiImage.h"

namespace haul {

namespace {

std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
  return text;
}

// GUI pixels (top left, y down) to screen pixels from the bottom left.
Rect FromGui(Rect r, float screenHeight) {
  return Rect{r.x, screenHeight - r.y - r.height, r.width, r.height};
}

bool IsControl(GuiDrawCommand::Kind kind) {
  using K = GuiDrawCommand::Kind;
  return kind == K::Button || kind == K::ImageButton || kind == K::TextField || kind == K::Texture;
}

}  // namespace

struct HouseAdvertising::Impl : HouseInterstitial::Host {
  Impl(Engine& e, Settings s)
      : engine(e),
        settings(std::move(s)),
        screen(e.resources()),
        banner(e.log(), e.resources(), settings.fill) {}

  ~Impl() override {
    for (const auto& weak : created)
      if (auto i = weak.lock()) i->Detach();
  }

  Log& log() override { return engine.log(); }
  std::optional<float> loadSeconds() const override {
    return settings.fill ? std::optional<float>(settings.loadSeconds) : std::nullopt;
  }
  void Present(std::shared_ptr<HouseInterstitial> interstitial) override {
    showing = std::move(interstitial);
    screen.Open();
  }

  // A pass of the service's own GUI over a screen of the engine's size, answering no input.
  void BeginQuietPass() {
    quiet.screenWidth = engine.screenWidth();
    quiet.screenHeight = engine.screenHeight();
    quiet.platform = engine.platform();
    gui.BeginPass(quiet);
  }

  // What the banner keeps clear of: the pictures and GUI controls on the screen, where they
  // are before any turning (a turning wheel's square stays put). Anything over a quarter of
  // the screen is a backdrop or a panel, not a control.
  void GatherControls() {
    controls.clear();
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    const auto keep = [&](const Rect& r) {
      if (r.width * r.height > w * h / 4) return;
      if (r.x >= w || r.y >= h || r.x + r.width <= 0 || r.y + r.height <= 0) return;
      controls.push_back(r);
    };
    // The scene's screen pictures are looked for again only after its make-up changed: a
    // level holds thousands of behaviours, and the banner is placed every frame.
    if (!picturesListed || picturesAt != engine.sceneChanges()) {
      pictures.clear();
      images.clear();
      for (const auto& root : engine.roots()) GatherPictures(*root);
      picturesAt = engine.sceneChanges();
      picturesListed = true;
    }
    for (const ScreenPicture* p : pictures)
      if (p->enabled()) keep(p->ScreenRect());
    for (const UiImage* u : images)
      if (u->enabled()) keep(u->ScreenRect());
    for (const GuiDrawCommand& c : engine.gui().drawList())
      if (IsControl(c.kind)) keep(FromGui(c.rect, h));
  }
  void GatherPictures(const SceneObject& o) {
    if (!o.activeSelf()) return;
    for (const auto& b : o.behaviours())
      if (const auto* p = dynamic_cast<const ScreenPicture*>(b.get()))
        pictures.push_back(p);
      else if (const auto* u = dynamic_cast<const UiImage*>(b.get()))
        images.push_back(u);
    for (const auto& c : o.children()) GatherPictures(*c);
  }

  Engine& engine;
  Settings settings;
  HouseAdScreen screen;
  HouseBanner banner;
  Gui gui;
  InputSnapshot quiet;
  bool overlayShown = false;
  GuiDrawList none;
  std::vector<Rect> controls;
  std::vector<const ScreenPicture*> pictures;  // those of the active objects, in scene order
  std::vector<const UiImage*> images;          // likewise
  std::uint64_t picturesAt = 0;                // the engine's count of scene changes then
  bool picturesListed = false;

  int createdCount = 0;
  std::vector<std::weak_ptr<HouseInterstitial>> created;
  std::shared_ptr<HouseInterstitial> showing;
};

HouseAdvertising::HouseAdvertising(Engine& engine, Settings settings)
    : impl_(std::make_unique<Impl>(engine, std::move(settings))) {}

HouseAdvertising::~HouseAdvertising() {
  impl_->engine.RemoveSystem(this);
}

const AdvertisingIds& HouseAdvertising::ids() const {
  return impl_->settings.ids;
}

std::shared_ptr<Interstitial> HouseAdvertising::CreateInterstitial(const std::string& adUnitId) {
  Impl& m = *impl_;
  auto interstitial = std::make_shared<HouseInterstitial>(m, ++m.createdCount, adUnitId);
  std::erase_if(m.created, [](const auto& weak) { return weak.expired(); });
  m.created.push_back(interstitial);
  m.log().Info("ads: interstitial " + std::to_string(interstitial->number()) + ": create for ad unit " +
               adUnitId);
  return interstitial;
}

AdRequest HouseAdvertising::BuildRequest() {
  impl_->log().Info("ads: build a plain ad request");
  return AdRequest{};
}

BannerBridge& HouseAdvertising::banner() {
  return impl_->banner;
}

bool HouseAdvertising::holdsScreen() const {
  return impl_->showing != nullptr;
}

bool HouseAdvertising::TakeFrame(float seconds, const InputSnapshot& input) {
  Impl& m = *impl_;
  for (const auto& weak : m.created)
    if (auto i = weak.lock()) i->AdvanceLoad(seconds);
  m.banner.Advance(seconds);
  if (!m.showing) return false;

  m.gui.BeginPass(input);
  const HouseAdScreen::Outcome outcome = m.screen.Frame(seconds, input, m.gui);
  m.gui.EndPass();
  m.overlayShown = true;
  if (outcome == HouseAdScreen::Outcome::Stay) return true;
  const std::string tag = "ads: interstitial " + std::to_string(m.showing->number()) + ": ";
  switch (outcome) {
    case HouseAdScreen::Outcome::Stay:
      break;
    case HouseAdScreen::Outcome::CallToAction:
      if (m.settings.link.empty()) {
        m.log().Info(tag + "call to action, with no page to open");
      } else {
        m.log().Info(tag + "call to action");
        m.engine.OpenURL(m.settings.link);
      }
      break;
    case HouseAdScreen::Outcome::ClosedByButton:
    case HouseAdScreen::Outcome::ClosedByEscape:
      // This frame still shows it as it was let go; the game has the next one.
      m.log().Info(tag + "closed by " +
                   (outcome == HouseAdScreen::Outcome::ClosedByButton ? "the close button" : "Escape") +
                   " after " + Seconds(m.screen.seconds()));
      m.showing.reset();
      break;
  }
  return true;
}

void HouseAdvertising::DrawGui() {
  Impl& m = *impl_;
  m.overlayShown = false;
  if (m.showing) {
    // Shown during this frame: it is on the screen from this frame's picture on, though the
    // input of this frame was the game's.
    m.BeginQuietPass();
    m.screen.Frame(0, m.quiet, m.gui);
    m.gui.EndPass();
    m.overlayShown = true;
    return;
  }
  if (!m.banner.onScreen()) return;
  m.GatherControls();
  m.BeginQuietPass();
  m.banner.Draw(m.gui, m.controls);
  m.gui.EndPass();
  m.overlayShown = !m.gui.drawList().empty();
}

const GuiDrawList& HouseAdvertising::overlay() const {
  return impl_->overlayShown ? impl_->gui.drawList() : impl_->none;
}

Vec2 HouseAdvertising::overlaySize() const {
  return Vec2(static_cast<float>(impl_->gui.width()), static_cast<float>(impl_->gui.height()));
}

AdvertisingState HouseAdvertising::state() const {
  const Impl& m = *impl_;
  AdvertisingState s;
  s.fill = m.settings.fill;
  if (m.showing) {
    const bool laidOut = m.gui.width() > 0 && m.gui.height() > 0;
    const float w = static_cast<float>(laidOut ? m.gui.width() : m.engine.screenWidth());
    const float h = static_cast<float>(laidOut ? m.gui.height() : m.engine.screenHeight());
    AdvertisingState::Shown shown;
    shown.number = m.showing->number();
    shown.adUnitId = m.showing->adUnitId();
    shown.seconds = m.screen.seconds();
    if (m.screen.closable()) shown.closeButton = FromGui(HouseAdScreen::CloseButtonRect(w, h), h);
    shown.callToAction = FromGui(HouseAdScreen::CallToActionRect(w, h), h);
    s.interstitial = shown;
  }
  if (m.banner.onScreen()) s.banner = m.banner.placed();
  return s;
}

}  // namespace haul
