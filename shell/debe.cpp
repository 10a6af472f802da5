#include "shell/debe.h"

#include <random>

#include <haul/core/Engine.h>
#include <haul/gui/Gui.h>
#include <haul/prefs/PreferenceStore.h>
#include <haul/render/PicturePress.h>
#include <haul/scene/Quoted.h>
#include <haul/web/WebAddressRule.h>
#include <haul/web/WebService.h>

#include "shell/PrefKeys.h"
#include "shell/PromotionPage.h"

void debe::ResetClassValues() {
  goster = kPending;
  promotionUrl.clear();
}

std::string debe::URLAntiCacheRandomizer(std::string_view url) {
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> sevenDigits(1000000, 7999999);
  const int first = sevenDigits(random);
  const int second = sevenDigits(random);
  return std::string(url) + "?p=" + std::to_string(first) + std::to_string(second);
}

void debe::Fields(haul::FieldTable<debe>& t) {
  t.Field("elemanlar", &debe::elemanlar)
      .Field("url", &debe::url)
      .Field("yonlendirme", &debe::yonlendirme)
      .Field("direklink", &debe::direklink)
      .Field("direk", &debe::direk)
      .Field("durum", &debe::durum)
      .Field("marketlink", &debe::marketlink)
      .Field("ciz", &debe::ciz)
      .Field("cizbutton", &debe::cizbutton)
      .Field("btnTexture", &debe::btnTexture);
}

void debe::Start() {
  StartCoroutine(Promote());
}

haul::Routine debe::Promote() {
  haul::Log& log = engine().log();
  if (goster != kPending) {
    End(true);
    co_return;
  }
  if (elemanlar) elemanlar->SetActive(false);
  ciz = 1;
  if (promotionUrl.empty()) {
    log.Info("promotion: no promotion page is set, so there is none");
    End(false);
    co_return;
  }
  const haul::WebResponse answer = co_await engine().web().GetText(URLAntiCacheRandomizer(promotionUrl));
  const PromotionPage page = PromotionPage::Read(answer.text);
  if (!answer.ok() || page.empty) {
    // Quietly: the player sees the elements come back, and the next visit asks again.
    if (answer.ok() && page.fields > 0)
      log.Info("promotion: the page holds " + std::to_string(page.fields) + " fields, not 4: no promotion");
    End(false);
    co_return;
  }

  durum = true;
  marketlink = page.marketlink;
  url = page.url;
  direklink = page.direklink;
  direk = page.direk;
  // Quoted: the server's line breaks and control characters must not forge log lines.
  for (const std::string* field : {&marketlink, &url, &direklink, &direk})
    log.Info("promotion: " + haul::Quoted(*field));

  haul::PreferenceStore& prefs = engine().prefs();
  if (page.AsksDirectOpeningOfNoStoreId())
    log.Warning("promotion: the product id " + haul::Quoted(direklink) +
                " is no store id, so it is neither remembered nor opened directly; the picture is shown");
  if (page.AsksDirectOpening() && prefs.GetInt(prefkeys::PromotedProductKey(direklink), 0) == 0) {
    if (haul::ScreenPicture* p = picture()) p->SetEnabled(false);
    if (elemanlar) elemanlar->SetActive(true);
    goster = kDealtWith;
    engine().OpenURL(engine().urlPolicy().storeDetailsPrefix() + direklink);
    object().SetActive(false);
    ciz = 0;
    cizbutton = 0;
    prefs.SetInt(prefkeys::PromotedProductKey(direklink), 1);
    co_return;
  }

  // Only over https (or plain http to this machine, for tests), whatever the settings let
  // other requests do: the picture is the one thing the page makes the game download.
  if (std::string reason; !haul::WebAddressRule(true).Allows(url, reason)) {
    log.Warning("promotion: the picture's address is refused (" + reason + "): no promotion");
    End(false);
    co_return;
  }
  const haul::WebResponse image = co_await engine().web().GetPicture(url);
  if (!image.ok()) {
    End(false);
    co_return;
  }
  if (haul::ScreenPicture* p = picture()) p->texture = image.picture;
  ciz = 1;
  cizbutton = 1;
}

void debe::Update() {
  haul::ScreenPicture* p = picture();
  if (ciz == 1 && p) {
    const auto W = static_cast<float>(engine().screenWidth());
    const auto H = static_cast<float>(engine().screenHeight());
    // The position is worked out from the size the picture had on the screen before, as it
    // always was: the first layout places the scene's picture by its size in the scene (which
    // grows with the screen's height when the scene gives a reference height), the next one
    // centres it. From then on the rectangle is in the screen's own pixels.
    const haul::Rect before = p->ScreenRect(engine().screenWidth(), engine().screenHeight());
    p->referenceHeight = 0;
    p->pixelInset =
        haul::Rect{(W - before.width) * 0.5f, (H - before.height) * 0.5f - 10.0f, W - W / 9.0f, H / 1.2f};
    ciz = 0;
  }
  // Counted before the first one hides the picture, so each touch of the frame counts.
  constexpr haul::PressRule kTouchBegins{haul::TouchPress::Began, haul::DesktopPress::Touches};
  const int touches = haul::PressesOn(p, engine().input(), kTouchBegins);
  for (int n = 0; n < touches; ++n) {
    End(true);
    engine().OpenURL(marketlink);
  }
}

void debe::OnGUI() {
  if (goster != kPending || cizbutton != 1) return;
  haul::Gui& gui = engine().gui();
  gui.backgroundColor = haul::Color{gui.backgroundColor.r, gui.backgroundColor.g, gui.backgroundColor.b, 0};
  const auto W = static_cast<float>(engine().screenWidth());
  const auto H = static_cast<float>(engine().screenHeight());
  const haul::ScreenPicture* p = picture();
  const haul::Rect shown = p ? p->pixelInset : haul::Rect{};
  const float side = W / 12.0f;
  if (gui.Button(
          haul::Rect{(W + shown.width) * 0.5f - W / 25.0f, (H - shown.height) / 3.0f - 15.0f, side, side},
          btnTexture))
    End(true);
}

void debe::End(bool dealtWith) {
  if (dealtWith) {
    if (haul::ScreenPicture* p = picture()) p->SetEnabled(false);
    goster = kDealtWith;
  }
  if (elemanlar) elemanlar->SetActive(true);
  object().SetActive(false);
}
