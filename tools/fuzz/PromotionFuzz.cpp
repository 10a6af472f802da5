// Plays the entry page's promotion against a server that answers anything: the input is the
// promotion page's body and the bytes of the picture it names, each request answered at once
// with them. Whatever the answer, the promotion must end or show without a crash, and the
// frames after it (touches on the picture, the close button's GUI pass) must run too.
//
// Input: two bytes giving the page's length (little end first), the page, then the picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ComponentCatalog.h"
#include "app/GameServices.h"
#include "haul/web/WebService.h"
#include "shell/debe.h"

namespace {

constexpr std::string_view kPage = "https://promotion.example/page";

// Answers the page request with the page, and every other request with the picture bytes.
class AnsweringWebService : public haul::WebService {
 public:
  AnsweringWebService(haul::Log& log, std::string page, std::string picture)
      : WebService(log, haul::WebLimits{}), page_(std::move(page)), picture_(std::move(picture)) {}

 protected:
  void Begin(Pending pending) override {
    Outcome o;
    o.status = 200;
    o.body = pending.url.starts_with(kPage) ? page_ : picture_;
    o.bytes = o.body.size();
    if (o.bytes > pending.maxBytes) o = Outcome::Failed("over the limit");
    Finish(pending, std::move(o));
  }

 private:
  std::string page_;
  std::string picture_;
};

constexpr std::string_view kScene = R"({"objects": [
  {"name": "Menu"},
  {"prefab": "Promotion", "name": "Promotion", "overrides": {"": {"debe": {"elemanlar": "Menu"}}}}
]})";

haul::GameServices& Services() {
  static haul::GameServices services(
      {.assets = haul::GameServices::SourceAssets(), .prefs = ":memory:", .echoLog = false});
  return services;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t pageLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
  const std::string page(reinterpret_cast<const char*>(data + 2), pageLength);
  const std::string picture(reinterpret_cast<const char*>(data + 2 + pageLength), size - 2 - pageLength);

  haul::GameServices& s = Services();
  haul::ResetClassWideValues();
  debe::promotionUrl = std::string(kPage);
  s.engine().SetWebService(std::make_unique<AnsweringWebService>(s.log(), page, picture));
  std::vector<std::unique_ptr<haul::SceneObject>> roots;
  if (!s.loader().BuildFromText(kScene, "promotion.json", s.engine(), roots)) __builtin_trap();
  s.engine().SetScene("promotion", std::move(roots));
  haul::InputSnapshot input;
  input.platform = haul::Platform::Android;
  input.screenWidth = 800;
  input.screenHeight = 480;
  for (int frame = 0; frame < 4; ++frame) {
    haul::InputSnapshot now = input;
    // A touch in the middle of the screen, where the picture is, once it may have arrived.
    if (frame == 3 && (size & 1))
      now.touches.push_back(haul::Touch{1, haul::Vec2(400, 240), {}, haul::TouchPhase::Began});
    s.engine().RunFrame(1.0f / 60.0f, now);
  }
  s.engine().SetScene("empty", {});
  s.log().Forget();
  return 0;
}
