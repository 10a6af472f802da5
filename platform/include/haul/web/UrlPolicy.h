#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace haul {

// Which links the game hands to the desktop, and what the desktop is given for each. Two
// kinds pass: https:// links, as they are, and the store's market://details?id=PACKAGE
// links, which a desktop has no store for and so opens as the store's web page for PACKAGE
// (the page prefix is a setting). Anything else is refused with a one-line reason: an opener
// acts on any scheme it knows (file:, a custom handler, a script) and takes a leading "-"
// for an option, and a link with spaces, control or invisible characters, or bytes that
// are not UTF-8, shows the player one address and opens another.
class UrlPolicy {
 public:
  // Where market: links go on a desktop unless the settings say otherwise.
  static constexpr std::string_view kDefaultStoreDetailsPrefix =
      "https://play.google.com/store/apps/details?id=";
  static constexpr std::size_t kLongestLink = 2048;      // bytes
  static constexpr std::size_t kLongestPackageId = 128;  // characters

  struct Decision {
    bool allowed = false;
    std::string target;  // allowed: what the opener is given
    std::string reason;  // refused: why
  };

  UrlPolicy() = default;
  // A prefix that is not itself an allowed https link is ignored for the default.
  explicit UrlPolicy(std::string_view storeDetailsPrefix);

  Decision Check(std::string_view link) const;
  const std::string& storeDetailsPrefix() const { return storeDetailsPrefix_; }

  // True when `link` is an https link the policy lets through unchanged; otherwise false
  // with the reason (settings that must hold a web address use it).
  static bool IsHttpsLink(std::string_view link, std::string& reason);
  // A store package id: letters, digits, "." and "_", one to kLongestPackageId of them.
  static bool IsPackageId(std::string_view id);

 private:
  std::string storeDetailsPrefix_{kDefaultStoreDetailsPrefix};
};

}  // namespace haul
