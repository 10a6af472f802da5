/*
 * Builds a GameSettings from defaults, a JSON file and command-line overrides, laid down in that
 * order so that later sources win. A single table pairs each setting's name with a function that
 * checks a JSON value and stores it in one field. File values go to that function as parsed; an
 * override's text is first turned into the JSON value a file would hold, so both sources obey the
 * same rules. A refused value leaves its field alone and yields a phrase saying what the setting
 * needs, from which the callers build their messages.
 */
#include "app/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "haul/web/WebAddressRule.h"

namespace haul {

namespace {

constexpr float kLongestLoad = 60;        // seconds
constexpr float kLongestWebWait = 600;    // seconds
constexpr float kShortestWebWait = 0.1f;  // seconds
constexpr int kMostRedirects = 10;
// Written as a shift of 1 MiB: 16 << 20 is 16777216 bytes.
constexpr long long kLargestText = 16 << 20;  // bytes
constexpr long long kLargestPicture = 64 << 20;
constexpr long long kFastestStall = 1 << 20;  // bytes a second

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
  // Refuses spaces, control characters and bytes outside ASCII. Where char is signed, a UTF-8 byte
  // is negative and fails the first test; where it is unsigned, it fails the second.
  for (const char c : link)
    if (c <= ' ' || c > '~') return false;
  return true;
}

// Stream formatting drops trailing zeros, so a limit of 60 reads "60" in a message, where
// std::to_string would give "60.000000".
std::string NumberText(double n) {
  std::ostringstream s;
  s << n;
  return s.str();
}

// Compact, so the value stays on one log line. The replace handler substitutes bytes that are not
// valid UTF-8, where the default handler would throw in the middle of reporting a bad value.
std::string Shown(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// How a value given on the command line becomes the value a file would hold.
enum class Written { Text, Flag, Number };

// One setting: its name, how the command line writes it, and how a value is taken into the
// settings. Take returns false, leaving the settings as they were, with what it needs.
struct Setting {
  const char* name;
  // Used only for command-line text, which has no type of its own. File values arrive typed, so
  // the string "true" in a file is refused for a flag, while ads=true on the command line is
  // taken.
  Written written;
  std::function<bool(const nlohmann::json&, GameSettings&, std::string& needs)> take;
};

using TextOf = std::string& (*)(GameSettings&);

// The returned function keeps `field` by value and calls it on whichever settings object it is
// given, so one table entry serves both the real settings and a scratch copy. `needs` is filled in
// before the check, even when the value is then taken; it means something only after a refusal.
Setting Text(const char* name, TextOf field, bool mayBeEmpty) {
  return {name, Written::Text, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = mayBeEmpty ? "a text" : "a text that is not empty";
            // The type test has to come first: get_ref throws when the value is not a string.
            if (!v.is_string() || (!mayBeEmpty && v.get_ref<const std::string&>().empty())) return false;
            field(s) = v.get<std::string>();
            return true;
          }};
}

Setting HttpsLink(const char* name, TextOf field) {
  return {name, Written::Text, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            // Stands as the reason when the value is not a string, because the link check is then
            // skipped.
            std::string reason = "it is not a text";
            if (v.is_string() && UrlPolicy::IsHttpsLink(v.get_ref<const std::string&>(), reason)) {
              field(s) = v.get<std::string>();
              return true;
            }
            needs = "an https link (" + reason + ")";
            return false;
          }};
}

// Where a web request may be sent, or nothing: the address must read as an http or https
// one; whether plain http may go there is the web settings' to say when it is asked for.
Setting WebAddress(const char* name, TextOf field) {
  return {name, Written::Text, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            std::string reason = "it is not a text";
            // An empty text is accepted before the address rule is consulted.
            if (v.is_string() && (v.get_ref<const std::string&>().empty() ||
                                  WebAddressRule(false).Allows(v.get_ref<const std::string&>(), reason))) {
              field(s) = v.get<std::string>();
              return true;
            }
            needs = "an http or https address, or nothing (" + reason + ")";
            return false;
          }};
}

// A link for another app on the device, in that app's own scheme ("app://page/123"): one
// word of printable characters, so the link the player is sent to is the one written here.
Setting AppLink(const char* name, TextOf field) {
  return {name, Written::Text, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = "a link of the form scheme://address";
            if (!v.is_string() || !IsAppLink(v.get_ref<const std::string&>())) return false;
            field(s) = v.get<std::string>();
            return true;
          }};
}

// What counts as an id is decided by UrlPolicy; the wording in `needs` has to follow a change
// there.
Setting PackageId(const char* name, TextOf field) {
  return {name, Written::Text, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = "a store id (letters, digits, \".\" and \"_\")";
            if (!v.is_string() || !UrlPolicy::IsPackageId(v.get_ref<const std::string&>())) return false;
            field(s) = v.get<std::string>();
            return true;
          }};
}

Setting Flag(const char* name, bool& (*field)(GameSettings&)) {
  return {name, Written::Flag, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = "true or false";
            if (!v.is_boolean()) return false;
            field(s) = v.get<bool>();
            return true;
          }};
}

Setting Seconds(const char* name, float& (*field)(GameSettings&), float least, float most) {
  return {name, Written::Number, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = "seconds from " + NumberText(least) + " to " + NumberText(most);
            // Whole numbers count as numbers too, and both limits are included: with 0 to 60, a
            // value of 60 is taken and 60.5 refused. The comparison is made in double, before the
            // value is narrowed to the field's float.
            if (!v.is_number() || v.get<double>() < least || v.get<double>() > most) return false;
            field(s) = v.get<float>();
            return true;
          }};
}

// The share of the window's size the world is drawn at: 0 for the renderer's own choice, else
// from 0.5 (below that a stretched world looks smeared) to 1.
Setting WorldScale(const char* name, float& (*field)(GameSettings&)) {
  return {name, Written::Number, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = "0 (automatic) or a share from 0.5 to 1";
            if (!v.is_number()) return false;
            const double x = v.get<double>();
            // Zero is let through before the range is looked at: 0 and 0.75 are taken, 0.25 is
            // refused.
            if (x != 0 && (x < 0.5 || x > 1)) return false;
            field(s) = static_cast<float>(x);
            return true;
          }};
}

// A whole number from `least` to `most`, kept in whatever integer type the field has.
template <class T>
Setting Count(const char* name, T& (*field)(GameSettings&), long long least, long long most,
              const char* unit) {
  return {name, Written::Number, [=](const nlohmann::json& v, GameSettings& s, std::string& needs) {
            needs = std::string(unit) + " from " + std::to_string(least) + " to " + std::to_string(most);
            // A number written with a fraction is refused even when it is whole, such as 2.0. An
            // unsigned value too large for long long turns negative here and falls below `least`,
            // which is 0 or 1 in the table.
            if (!v.is_number_integer() || v.get<long long>() < least || v.get<long long>() > most)
              return false;
            // The cast loses nothing as long as the limits given in the table fit the field's
            // type.
            field(s) = static_cast<T>(v.get<long long>());
            return true;
          }};
}

// Built on the first call and not changed afterwards, so pointers into it stay valid for the rest
// of the run. One entry here is enough for a setting to be read from the file, accepted by --set
// and listed by Names.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> all = {
      Text(
          "firstScene", [](GameSettings& s) -> std::string& { return s.firstScene; }, false),
      Text(
          "interstitialAdUnitId", [](GameSettings& s) -> std::string& { return s.interstitialAdUnitId; },
          false),
      Text(
          "bannerPublisherId", [](GameSettings& s) -> std::string& { return s.bannerPublisherId; }, false),
      Flag("ads", [](GameSettings& s) -> bool& { return s.ads; }),
      Seconds(
          "adLoadSeconds", [](GameSettings& s) -> float& { return s.adLoadSeconds; }, 0, kLongestLoad),
      Text(
          "houseAdLink", [](GameSettings& s) -> std::string& { return s.houseAdLink; }, true),
      HttpsLink("storeDetailsPrefix", [](GameSettings& s) -> std::string& { return s.storeDetailsPrefix; }),
      HttpsLink("storeDeveloperPage",
                [](GameSettings& s) -> std::string& { return s.links.storeDeveloperPage; }),
      AppLink("socialPageAppLink", [](GameSettings& s) -> std::string& { return s.links.socialPageAppLink; }),
      HttpsLink("socialPage", [](GameSettings& s) -> std::string& { return s.links.socialPage; }),
      HttpsLink("privacyPolicyPage",
                [](GameSettings& s) -> std::string& { return s.links.privacyPolicyPage; }),
      HttpsLink("moreGamesPage", [](GameSettings& s) -> std::string& { return s.links.moreGamesPage; }),
      PackageId("otherGameId", [](GameSettings& s) -> std::string& { return s.links.otherGameId; }),
      PackageId("introProductId", [](GameSettings& s) -> std::string& { return s.introProductId; }),
      PackageId("storeButtonProductId",
                [](GameSettings& s) -> std::string& { return s.storeButtonProductId; }),
      WebAddress("promotionUrl", [](GameSettings& s) -> std::string& { return s.promotionUrl; }),
      Flag("webHttpsOnly", [](GameSettings& s) -> bool& { return s.web.httpsOnly; }),
      Count<int>(
          "webRedirects", [](GameSettings& s) -> int& { return s.web.maxRedirects; }, 0, kMostRedirects,
          "redirects"),
      Count<std::size_t>(
          "webTextBytes", [](GameSettings& s) -> std::size_t& { return s.web.maxTextBytes; }, 1, kLargestText,
          "bytes"),
      Count<std::size_t>(
          "webPictureBytes", [](GameSettings& s) -> std::size_t& { return s.web.maxPictureBytes; }, 1,
          kLargestPicture, "bytes"),
      Seconds(
          "webConnectSeconds", [](GameSettings& s) -> float& { return s.web.connectSeconds; },
          kShortestWebWait, kLongestWebWait),
      Count<std::size_t>(
          "webStallBytesPerSecond", [](GameSettings& s) -> std::size_t& { return s.web.stallBytesPerSecond; },
          0, kFastestStall, "bytes a second"),
      Seconds(
          "webStallSeconds", [](GameSettings& s) -> float& { return s.web.stallSeconds; }, kShortestWebWait,
          kLongestWebWait),
      Seconds(
          "webTotalSeconds", [](GameSettings& s) -> float& { return s.web.totalSeconds; }, kShortestWebWait,
          kLongestWebWait),
      WorldScale("worldRenderScale", [](GameSettings& s) -> float& { return s.worldRenderScale; }),
  };
  return all;
}

// Names match exactly, case included.
const Setting* Find(std::string_view name) {
  for (const Setting& s : Settings())
    if (name == s.name) return &s;
  return nullptr;
}

// A command line's text as the value a file would hold; null when it cannot be one.
nlohmann::json FromCommandLine(Written written, const std::string& text) {
  // Null can stand for failure because no setting in the table takes a null value.
  switch (written) {
    case Written::Text:
      return text;
    case Written::Flag:
      if (text == "true") return true;
      if (text == "false") return false;
      return nullptr;
    case Written::Number: {
      long long whole = 0;
      const char* end = text.data() + text.size();
      // Integers are tried first because Count insists on a JSON integer. The whole text must be
      // used up: "12" becomes an integer, "1.5" stops at the point and is read again as a real,
      // and "60s" fails both ways. A whole number too big for long long also ends up as a real,
      // which Count refuses.
      if (auto [p, ec] = std::from_chars(text.data(), end, whole); ec == std::errc() && p == end)
        return whole;
      double real = 0;
      if (auto [p, ec] = std::from_chars(text.data(), end, real); ec == std::errc() && p == end) return real;
      return nullptr;
    }
  }
  return nullptr;
}

// Writes `error` only when it returns false. For ads=yes the text converts to null, and the
// message reads: --set ads: needs true or false, not "yes".
bool TakeOverride(const std::string& name, const std::string& value, GameSettings& s, std::string& error) {
  const Setting* setting = Find(name);
  if (!setting) {
    error = "--set: no setting is named \"" + name + "\"";
    return false;
  }
  std::string needs;
  const nlohmann::json v = FromCommandLine(setting->written, value);
  if (!v.is_null() && setting->take(v, s, needs)) return true;
  if (v.is_null()) setting->take(nullptr, s, needs);  // refused; asked only for what it needs
  error = "--set " + name + ": needs " + needs + ", not \"" + value + "\"";
  return false;
}

}  // namespace

GameSettings GameSettings::Read(const std::filesystem::path& file, Log& log) {
  return Read(file, {}, log);
}

GameSettings GameSettings::Read(const std::filesystem::path& file, const Overrides& overrides, Log& log) {
  GameSettings s;
  if (std::ifstream in(file); in) {
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value to
    // test for.
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
      log.Warning(file.string() + ": not a JSON object; every setting keeps its default");
    } else {
      for (const auto& [name, value] : settings.items()) {
        const Setting* setting = Find(name);
        // A name no setting has is most likely misspelt.
        if (!setting) {
          log.Warning(file.string() + ": unknown setting \"" + name + "\"");
          continue;
        }
        std::string needs;
        // Each value is judged alone, so one refusal does not keep the others in the file from
        // being taken.
        if (!setting->take(value, s, needs))
          log.Warning(file.string() + ": \"" + name + "\" needs " + needs + ", not " + Shown(value) +
                      "; keeping the default");
      }
    }
  }
  // Runs whether or not the file could be read. Overrides apply in the order given, so ads=false
  // followed by ads=true leaves ads on; a refused one is logged and the earlier value stays.
  for (const auto& [name, value] : overrides) {
    std::string error;
    if (TakeOverride(name, value, s, error))
      log.Info("settings: " + name + " set to \"" + value + "\" for this run");
    else
      log.Warning("settings: " + error);
  }
  return s;
}

bool GameSettings::CheckOverrides(const Overrides& overrides, std::string& error) {
  // The checks look only at the new value, not at what the settings already hold, so trying
  // overrides on defaults gives the same verdict as the real run.
  GameSettings scratch;
  // Stops at the first refusal, so `error` describes that override alone.
  for (const auto& [name, value] : overrides)
    if (!TakeOverride(name, value, scratch, error)) return false;
  return true;
}

std::vector<std::string> GameSettings::Names() {
  std::vector<std::string> names;
  for (const Setting& s : Settings()) names.emplace_back(s.name);
  return names;
}

}  // namespace haul
