#include "app/GameSettings.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace haul {

namespace {

constexpr float kLongestLoad = 60;  // seconds

bool IsAppLink(std::string_view link) {
  const auto colon = link.find("://");
  if (colon == 0 || colon == std::string_view::npos || colon + 3 == link.size()) return false;
  if (link.size() > UrlPolicy::kLongestLink) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = link[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && (i == 0 || (!digit && c != '+' && c != '-' && c != '.'))) return false;
  }
  for (const char c : link)
    if (c <= ' ' || c > '~') return false;
  return true;
}

class Reader {
 public:
  Reader(const nlohmann::json& settings, const std::filesystem::path& file, Log& log)
      : settings_(settings), file_(file.string()), log_(log) {}

  void Text(const char* name, std::string& out, bool mayBeEmpty) {
    const auto it = Find(name);
    if (it == settings_.end()) return;
    if (!it->is_string() || (!mayBeEmpty && it->get_ref<const std::string&>().empty()))
      return Refuse(name, mayBeEmpty ? "a text" : "a text that is not empty", *it);
    out = it->get<std::string>();
  }
  void HttpsLink(const char* name, std::string& out) {
    const auto it = Find(name);
    if (it == settings_.end()) return;
    std::string reason = "it is not a text";
    if (!it->is_string() || !UrlPolicy::IsHttpsLink(it->get_ref<const std::string&>(), reason))
      return Refuse(name, "an https link (" + reason + ")", *it);
    out = it->get<std::string>();
  }
  // A link for another app on the device, in that app's own scheme ("app://page/123"): one
  // word of printable characters, so the link the player is sent to is the one written here.
  void AppLink(const char* name, std::string& out) {
    const auto it = Find(name);
    if (it == settings_.end()) return;
    if (!it->is_string() || !IsAppLink(it->get_ref<const std::string&>()))
      return Refuse(name, "a link of the form scheme://address", *it);
    out = it->get<std::string>();
  }
  void PackageId(const char* name, std::string& out) {
    const auto it = Find(name);
    if (it == settings_.end()) return;
    if (!it->is_string() || !UrlPolicy::IsPackageId(it->get_ref<const std::string&>()))
      return Refuse(name, "a store id (letters, digits, \".\" and \"_\")", *it);
    out = it->get<std::string>();
  }
  void Flag(const char* name, bool& out) {
    const auto it = Find(name);
    if (it == settings_.end()) return;
    if (!it->is_boolean()) return Refuse(name, "true or false", *it);
    out = it->get<bool>();
  }
  void Seconds(const char* name, float& out, float most) {
    const auto it = Find(name);
    if (it == settings_.end()) return;
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > most)
      return Refuse(name, "seconds from 0 to " + std::to_string(static_cast<int>(most)), *it);
    out = it->get<float>();
  }

  // A name no reader asked for is most likely misspelt.
  void ReportUnknown() {
    for (const auto& [name, value] : settings_.items())
      if (std::find(known_.begin(), known_.end(), name) == known_.end())
        log_.Warning(file_ + ": unknown setting \"" + name + "\"");
  }

 private:
  nlohmann::json::const_iterator Find(const char* name) {
    known_.emplace_back(name);
    return settings_.find(name);
  }
  void Refuse(const char* name, const std::string& wanted, const nlohmann::json& value) {
    log_.Warning(file_ + ": \"" + name + "\" needs " + wanted + ", not " +
                 value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                 "; keeping the default");
  }

  const nlohmann::json& settings_;
  std::string file_;
  Log& log_;
  std::vector<std::string> known_;
};

}  // namespace

GameSettings GameSettings::Read(const std::filesystem::path& file, Log& log) {
  GameSettings s;
  std::ifstream in(file);
  if (!in) return s;
  const auto settings = nlohmann::json::parse(in, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    log.Warning(file.string() + ": not a JSON object; every setting keeps its default");
    return s;
  }
  Reader r(settings, file, log);
  r.Text("firstScene", s.firstScene, false);
  r.Text("interstitialAdUnitId", s.interstitialAdUnitId, false);
  r.Text("bannerPublisherId", s.bannerPublisherId, false);
  r.Flag("ads", s.ads);
  r.Seconds("adLoadSeconds", s.adLoadSeconds, kLongestLoad);
  r.Text("houseAdLink", s.houseAdLink, true);
  r.HttpsLink("storeDetailsPrefix", s.storeDetailsPrefix);
  r.HttpsLink("storeDeveloperPage", s.links.storeDeveloperPage);
  r.AppLink("socialPageAppLink", s.links.socialPageAppLink);
  r.HttpsLink("socialPage", s.links.socialPage);
  r.HttpsLink("privacyPolicyPage", s.links.privacyPolicyPage);
  r.HttpsLink("moreGamesPage", s.links.moreGamesPage);
  r.PackageId("otherGameId", s.links.otherGameId);
  r.PackageId("introProductId", s.introProductId);
  r.PackageId("storeButtonProductId", s.storeButtonProductId);
  r.ReportUnknown();
  return s;
}

}  // namespace haul
