/*
 * Draws the advertising overlay, either on top of the game's picture or alone on a cleared window,
 * and skips the work when the screen already shows the same thing. Both draws gather the quads
 * first, which also gives a hash of them, and submit the batch only if that hash or the kind of
 * picture on the screen has changed, or something forces it. What was last shown and its hash are
 * the state they share, so switching between the two draws leads to a fresh picture.
 */
#include "haul/ads/AdvertisementPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

#include "render/GuiPainter.h"
#include "render/PictureCache.h"
#include "render/SpriteBatch.h"
#include "render/TextCache.h"

namespace haul {

namespace {
constexpr float kBehindGrey = 0.06f;  // under an advertisement's backdrop, should a picture fail
}

struct AdvertisementPainter::Impl {
  Impl(Window& w, Log& log) : window(w), pictures(log, 1), texts(log, 1), painter(batch, pictures, texts) {}

  enum class OnScreen { Game, GameAndOverlay, Overlay };

  // Gathers the overlay's quads; returns what they would put on the screen, as a hash.
  std::uint64_t Gather(const GuiDrawList& overlay, Vec2 layout) {
    const int width = window.drawableWidth(), height = window.drawableHeight();
    layout = Vec2(std::max(layout.x, 1.0f), std::max(layout.y, 1.0f));
    batch.Begin(layout.x, layout.y, width, height);
    // GUI pixels to drawable pixels, averaged over both axes: a 640 x 360 layout on a 1280 x 720
    // drawable gives (2 + 2) / 2 = 2.
    const float scale =
        std::max((static_cast<float>(width) / layout.x + static_cast<float>(height) / layout.y) / 2, 0.01f);
    painter.Draw(overlay, scale, 0);
    // The caches' change counts are mixed in, so a changed picture or text counts even where the
    // quads stay the same. Each has its own multiplier, or equal counts would cancel out in the
    // XOR.
    return batch.Signature() ^ (pictures.changes() * 0x9E3779B97F4A7C15ull) ^
           (texts.changes() * 0xC2B2AE3D27D4EB4Full);
  }
  // Runs on every way out of both draws, including those that submit nothing.
  void EndFrame() {
    pictures.EndFrame();
    texts.EndFrame();
  }

  Window& window;
  PictureCache pictures;
  TextCache texts;
  SpriteBatch batch;
  // Declared after the batch and the caches because members are built in this order and the
  // painter is handed all three.
  GuiPainter painter;
  OnScreen shown = OnScreen::Game;
  std::uint64_t shownSignature = 0;
};

AdvertisementPainter::AdvertisementPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AdvertisementPainter::~AdvertisementPainter() = default;

std::unique_ptr<AdvertisementPainter> AdvertisementPainter::Create(Window& window, Log& log,
                                                                   std::string& error) {
  auto impl = std::make_unique<Impl>(window, log);
  if (!impl->batch.Init(error)) return nullptr;
  return std::unique_ptr<AdvertisementPainter>(new AdvertisementPainter(std::move(impl)));
}

bool AdvertisementPainter::DrawOverGame(const GuiDrawList& overlay, Vec2 layout, Renderer& renderer,
                                        bool force) {
  Impl& m = *impl_;
  if (overlay.empty()) {
    // What this painter put on the screen stays there until the game's frame replaces it.
    if ((force || m.shown != Impl::OnScreen::Game) && !renderer.frameDrawn()) renderer.Redraw();
    // Until the renderer reports a drawn frame the overlay still counts as shown, so the next call
    // asks again.
    if (renderer.frameDrawn()) m.shown = Impl::OnScreen::Game;
    m.EndFrame();
    return renderer.frameDrawn();
  }
  const std::uint64_t signature = m.Gather(overlay, layout);
  const bool same = m.shown == Impl::OnScreen::GameAndOverlay && signature == m.shownSignature;
  // A frame the game has just drawn has no overlay on it, so even an unchanged overlay must go on
  // again.
  if (!force && same && !renderer.frameDrawn()) {
    m.EndFrame();
    return false;
  }
  renderer.Redraw();
  m.batch.Submit();
  m.shown = Impl::OnScreen::GameAndOverlay;
  m.shownSignature = signature;
  m.EndFrame();
  return true;
}

bool AdvertisementPainter::DrawAlone(const GuiDrawList& overlay, Vec2 layout, bool force) {
  Impl& m = *impl_;
  const std::uint64_t signature = m.Gather(overlay, layout);
  // Called outside the condition, where a true `force` would short-circuit past it.
  const bool damaged = m.window.TakeDamage();
  if (!force && !damaged && m.shown == Impl::OnScreen::Overlay && signature == m.shownSignature) {
    m.EndFrame();
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, m.window.drawableWidth(), m.window.drawableHeight());
  // glClear obeys the scissor box and the depth mask, so both are reset before it to clear the
  // whole window and its depth.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kBehindGrey, kBehindGrey, kBehindGrey, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m.batch.Submit();
  m.shown = Impl::OnScreen::Overlay;
  m.shownSignature = signature;
  m.EndFrame();
  return true;
}

}  // namespace haul
