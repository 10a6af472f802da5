/*
 * Gathers what an engine can tell about its run into one JSON object. BuildRunReport sets the
 * top-level keys one after another; Walk goes down the scene tree from each root and writes
 * objects, texts and pictures straight into the shared report, while the other JSON helpers return
 * values of their own. One PathNames serves the whole walk, so repeated paths are numbered across
 * all roots. A car, level manager or advertising service that is not there is reported as null.
 * RunReportLine only turns the finished object into text.
 */
#include "app/RunReport.h"

#include <map>

#include "car/GearBox.h"
#include "car/cameracontrol.h"
#include "car/car.h"
#include "haul/ads/AdvertisingService.h"
#include "haul/prefs/PreferenceStore.h"
#include "haul/render/ScreenPicture.h"
#include "haul/render/ScreenText.h"
#include "haul/render/WorldText.h"
#include "haul/ui/UiImage.h"
#include "level/k_LevelManager.h"

namespace haul {

namespace {

// A reported path is a JSON key, where a second write would replace the first, so each object
// needs a path of its own.
class PathNames {
 public:
  // An unseen path starts at 0 in the map, so the first call counts 1 and returns it bare: asking
  // for "a/b" three times gives "a/b", "a/b#2" and "a/b#3".
  std::string Unique(const std::string& path) {
    const int n = ++seen_[path];
    return n == 1 ? path : path + "#" + std::to_string(n);
  }

 private:
  std::map<std::string, int> seen_;
};

// Names the object before going on to its children, so the numbers follow scene order. An empty
// parentPath marks a root, whose path gets no leading slash. Inactive objects are walked too, with
// their state in "active".
void Walk(const SceneObject& o, const std::string& parentPath, PathNames& names, nlohmann::json& report) {
  const std::string path = names.Unique(parentPath.empty() ? o.name() : parentPath + "/" + o.name());
  const Vec3 p = o.transform().position();
  report["objects"][path] = {{"active", o.activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
  for (const auto& b : o.behaviours()) {
    if (const auto* t = dynamic_cast<const ScreenText*>(b.get())) {
      // A text that is not shown leaves no entry; pictures below are listed either way, with
      // "enabled" to tell them apart.
      if (t->isActiveAndEnabled()) report["texts"][path] = t->text;
    } else if (const auto* w = dynamic_cast<const WorldText*>(b.get())) {
      if (w->isActiveAndEnabled()) report["texts"][path] = w->text;
    } else if (const auto* pic = dynamic_cast<const ScreenPicture*>(b.get())) {
      const Rect r = pic->ScreenRect();
      report["pictures"][path] = {{"rect", {r.x, r.y, r.width, r.height}},
                                  {"enabled", pic->enabled()},
                                  {"picture", pic->pictureName()}};
    } else if (const auto* image = dynamic_cast<const UiImage*>(b.get())) {
      const Rect r = image->ScreenRect();
      report["pictures"][path] = {{"rect", {r.x, r.y, r.width, r.height}},
                                  {"enabled", image->enabled()},
                                  {"picture", image->pictureName()},
                                  {"rotation", image->rotation}};
    }
  }
  // The walk names children from this object's reported path, so a repeated parent's
  // children stay apart too.
  for (const auto& c : o.children()) Walk(*c, path, names, report);
}

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a kind is added.
const char* KindName(GuiDrawCommand::Kind kind) {
  switch (kind) {
    case GuiDrawCommand::Kind::Box:
      return "box";
    case GuiDrawCommand::Kind::Label:
      return "label";
    case GuiDrawCommand::Kind::Button:
      return "button";
    case GuiDrawCommand::Kind::ImageButton:
      return "imageButton";
    case GuiDrawCommand::Kind::TextField:
      return "textField";
    case GuiDrawCommand::Kind::Texture:
      return "picture";
  }
  return "?";
}

// Every control of the last GUI pass where it was on the screen: the bounds of its turned
// rectangle in pixels from the bottom left, as input scripts count, so a script can press it.
nlohmann::json GuiControls(const Engine& engine) {
  nlohmann::json controls = nlohmann::json::array();
  const auto height = static_cast<float>(engine.screenHeight());
  for (const GuiDrawCommand& c : engine.gui().drawList()) {
    const Rect& r = c.rect;
    Vec2 low(0, 0), high(0, 0);
    bool first = true;
    // A turned rectangle can have any of its corners outermost, so all four go through the matrix.
    for (const Vec2 corner : {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x, r.y + r.height),
                              Vec2(r.x + r.width, r.y + r.height)}) {
      const Vec2 p = c.matrix.Apply(corner);
      // The first corner replaces the (0, 0) start, which would otherwise stretch the bounds to
      // the origin.
      low = first ? p : glm::min(low, p);
      high = first ? p : glm::max(high, p);
      first = false;
    }
    // GUI y counts downwards, so the bottom edge measured from below is height - high.y: on a
    // screen 720 high, bounds from (10, 20) to (110, 70) become x 10, y 650, width 100, height 50.
    nlohmann::json control = {{"kind", KindName(c.kind)},
                              {"rect", {low.x, height - high.y, high.x - low.x, high.y - low.y}}};
    if (!c.text.empty()) control["text"] = c.text;
    if (c.picture) control["picture"] = c.picture->name;
    if (!c.name.empty()) control["name"] = c.name;
    controls.push_back(std::move(control));
  }
  return controls;
}

nlohmann::json RectJson(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

// Null as a whole means there is no advertising service; a null "interstitial" or "banner" inside
// the object means the service is there but shows none.
nlohmann::json AdvertisingJson(const Engine& engine) {
  const AdvertisingService* ads = AdvertisingService::Find(engine);
  if (!ads) return nullptr;
  // Held in a local because shown, below, is a reference into it.
  const AdvertisingState s = ads->state();
  nlohmann::json out = {{"fill", s.fill}, {"interstitial", nullptr}, {"banner", nullptr}};
  if (s.interstitial) {
    const AdvertisingState::Shown& shown = *s.interstitial;
    out["interstitial"] = {{"number", shown.number},
                           {"adUnitId", shown.adUnitId},
                           {"seconds", shown.seconds},
                           {"closeButton", shown.closeButton ? RectJson(*shown.closeButton) : nullptr},
                           {"callToAction", RectJson(shown.callToAction)}};
  }
  if (s.banner) out["banner"] = RectJson(*s.banner);
  return out;
}

// The scene's level manager, if it has one: how the drive ended and when.
nlohmann::json LevelJson(const Engine& engine) {
  for (const auto& root : engine.roots()) {
    // The first manager found ends both loops, so a further one would not be reported. An outcome
    // other than Won or Lost reads as "driving".
    for (const k_LevelManager* m : root->GetComponentsInChildren<k_LevelManager>()) {
      const char* outcome = m->outcome() == k_LevelManager::Outcome::Won    ? "won"
                            : m->outcome() == k_LevelManager::Outcome::Lost ? "lost"
                                                                            : "driving";
      return {{"outcome", outcome},     {"reason", m->endReason()},      {"stars", m->stars()},
              {"secondsLeft", m->time}, {"seconds", m->drivenSeconds()}, {"endings", m->endings()}};
    }
  }
  return nullptr;
}

// The car kit's car, if the scene has one: its speed (km/h), the gearbox's gear and pitch,
// the controls it reads, the camera in use and how many skid marks lie on the ground.
nlohmann::json CarJson(const Engine& engine) {
  const car* found = nullptr;
  int marks = 0;
  const cameracontrol* cameras = nullptr;
  for (const auto& root : engine.roots()) {
    // Marks are known by the root object's name alone, and one already destroyed but still listed
    // is not counted. The loop goes on after the car is found so that this count covers all roots.
    if (root->name() == "Mark" && !root->destroyed()) ++marks;
    if (!found)
      if (const auto all = root->GetComponentsInChildren<car>(); !all.empty()) found = all.front();
    if (!cameras)
      if (const auto all = root->GetComponentsInChildren<cameracontrol>(); !all.empty())
        cameras = all.front();
  }
  if (!found) return nullptr;
  const Vec3 p = found->transform().position();
  const Vec3 e = found->transform().eulerAngles();
  // A control the car has no link to reads as 0 or false, so the pointer is tested before use.
  // Gear, pitch and camera are null instead when their component is missing, which keeps a real 0
  // distinct.
  nlohmann::json out = {{"position", {p.x, p.y, p.z}},
                        {"rotation", {e.x, e.y, e.z}},
                        {"speed", found->speed},
                        {"braked", found->braked},
                        {"torque", found->torque},
                        {"steerWheelAngle", found->steerWheelAngle},
                        {"wheelAngle", found->kol ? found->kol->wheelAngle : 0.0f},
                        {"forward", found->gazver ? found->gazver->forward : 0},
                        {"brake", found->frenver ? found->frenver->brake : 0},
                        {"reverse", found->palancaCambios && found->palancaCambios->palancaReversa},
                        {"marks", marks},
                        {"gear", nullptr},
                        {"pitch", nullptr},
                        {"camera", cameras ? nlohmann::json(cameras->ix) : nlohmann::json(nullptr)}};
  if (const auto* box = found->object().GetComponent<GearBox>()) {
    out["gear"] = box->currentGear;
    out["pitch"] = box->currentPitch;
  }
  return out;
}

// Every link asked for, in order: opened (or would have been, in a run that opens nothing)
// or not, what the opener was given and why a link did not open.
nlohmann::json UrlsJson(const Engine& engine) {
  nlohmann::json urls = nlohmann::json::array();
  for (const UrlRecord& r : engine.urls()) {
    nlohmann::json url = {{"url", r.url}, {"opened", r.opened()}, {"outcome", UrlOutcomeName(r.outcome)}};
    if (!r.target.empty()) url["target"] = r.target;
    if (!r.reason.empty()) url["reason"] = r.reason;
    urls.push_back(std::move(url));
  }
  return urls;
}

// Every web request, in order, with how it ended: "ok", "failed" (with the error) or
// "running" for one the run did not see end.
nlohmann::json WebJson(const Engine& engine) {
  nlohmann::json web = nlohmann::json::array();
  for (const WebRecord& r : engine.web().records()) {
    // done is tested first, since a request still running may have no error yet and would read as
    // "ok". The status takes no part: a finished request with status 404 and an empty error is
    // "ok".
    const char* outcome = !r.done ? "running" : r.error.empty() ? "ok" : "failed";
    nlohmann::json entry = {{"url", r.url},       {"kind", WebRequestKindName(r.kind)},
                            {"outcome", outcome}, {"status", r.status},
                            {"bytes", r.bytes},   {"redirects", r.redirects}};
    if (!r.error.empty()) entry["error"] = r.error;
    web.push_back(std::move(entry));
  }
  return web;
}

}  // namespace

std::string RunReportLine(const Engine& engine, long long frames) {
  // An indent of -1 puts everything on one line, and false leaves non-ASCII characters unescaped.
  // The library's default error handler would throw on bytes that are not UTF-8.
  return BuildRunReport(engine, frames).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json BuildRunReport(const Engine& engine, long long frames) {
  nlohmann::json report;
  report["scene"] = engine.sceneName();
  report["frames"] = frames;
  report["time"] = engine.time().time;
  // A static of the class, so it is not tied to the engine passed in.
  report["gameEnded"] = k_LevelManager::gameEnded;
  report["level"] = LevelJson(engine);
  report["car"] = CarJson(engine);
  report["prefs"] = nlohmann::json::object();
  for (const auto& e : engine.prefs().Entries()) {
    // Numbers stay numbers in the report. Any other value must hold a string, or std::get throws.
    if (const auto* i = std::get_if<std::int32_t>(&e.value))
      report["prefs"][e.key] = *i;
    else
      report["prefs"][e.key] = std::get<std::string>(e.value);
  }
  // Walk adds entries only for what it finds, so these three are created here to be {} and not
  // missing when there is nothing to list.
  report["texts"] = nlohmann::json::object();
  report["pictures"] = nlohmann::json::object();
  report["objects"] = nlohmann::json::object();
  // Shared by all roots: two roots called "Mark" become "Mark" and "Mark#2", where a fresh one per
  // root would let the second replace the first.
  PathNames names;
  for (const auto& root : engine.roots()) Walk(*root, "", names, report);
  report["gui"] = GuiControls(engine);
  report["log"] = engine.log().lines();
  report["urls"] = UrlsJson(engine);
  report["web"] = WebJson(engine);
  report["ads"] = AdvertisingJson(engine);
  report["quit"] = engine.quitRequested();
  return report;
}

}  // namespace haul
