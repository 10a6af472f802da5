/*
 * Decides whether a link may be opened and in what form it reaches the opener. Check first rejects
 * bad text of any scheme, then splits by scheme: an https link needs a host and keeps everything
 * but its scheme's case, while a market link is cut down to its package id and joined to the store
 * prefix. Every other scheme, or none, is refused with a reason.
 */
#include "haul/web/UrlPolicy.h"

#include <cstdint>

#include "haul/scene/Quoted.h"
#include "text/Utf8.h"

namespace haul {

namespace {

constexpr std::string_view kMarketDetails = "//details?id=";  // after "market:"
constexpr const char* kAllowed = "https: and market: links open";

// Characters that print as nothing, or turn the text around them about: a link holding one
// reads as another address than the one it opens.
bool IsInvisible(std::uint32_t c) {
  return c == 0xa0 || c == 0xad || c == 0x1680 || c == 0x180e || (c >= 0x2000 && c <= 0x200f) ||
         (c >= 0x2028 && c <= 0x202f) || (c >= 0x205f && c <= 0x206f) || c == 0x3000 || c == 0xfeff ||
         (c >= 0xfff9 && c <= 0xfffb) || (c >= 0xe0000 && c <= 0xe007f);
}

// What makes the text no link to hand anyone, whatever its scheme; empty when nothing does.
std::string TextProblem(std::string_view link) {
  if (link.empty()) return "the link is empty";
  if (link.size() > UrlPolicy::kLongestLink)
    return "the link is longer than " + std::to_string(UrlPolicy::kLongestLink) + " bytes";
  if (link.front() == '-') return "it starts with \"-\", which the opener would take for an option";
  for (std::size_t i = 0; i < link.size();) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    const auto c = static_cast<unsigned char>(link[i]);
    if (c == ' ') return "it holds a space";
    if (c < 0x20 || c == 0x7f) return "it holds a control character";
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t n = Utf8SequenceLength(link.substr(i), codePoint);
    if (n == 0) return "it holds bytes that are not UTF-8";
    // Two-byte forms can hold control characters too: c2 85 decodes to 0x85.
    if (codePoint < 0xa0) return "it holds a control character";
    if (IsInvisible(codePoint)) return "it holds an invisible or direction-changing character";
    i += n;
  }
  return {};
}

// ASCII only and independent of the locale, unlike std::isalpha.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The link's scheme in lower case ("HTTPS:" is "https"), or empty when it starts with none.
std::string SchemeOf(std::string_view link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsLetter(link[0])) return {};
  std::string scheme;
  // A character outside the scheme alphabet before the first colon means there is no scheme:
  // "a/b:c" yields an empty string.
  for (const char c : link.substr(0, colon)) {
    if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return scheme;
}

UrlPolicy::Decision Refused(std::string reason) {
  return {.allowed = false, .target = {}, .reason = std::move(reason)};
}

// An https link as the opener gets it (the scheme in lower case), or why it is none.
UrlPolicy::Decision CheckHttps(std::string_view link) {
  if (std::string problem = TextProblem(link); !problem.empty()) return Refused(std::move(problem));
  const std::string scheme = SchemeOf(link);
  if (scheme != "https")
    return Refused(scheme.empty() ? "it is not an https link"
                                  : "the scheme \"" + scheme + ":\" is not https:");
  const std::string_view rest = link.substr(scheme.size() + 1);
  if (!rest.starts_with("//") || rest.size() == 2 || rest.find_first_of("/?#", 2) == 2)
    return Refused("an https link needs a host after \"https://\"");
  return {.allowed = true, .target = "https:" + std::string(rest), .reason = {}};
}

}  // namespace

UrlPolicy::UrlPolicy(std::string_view storeDetailsPrefix) {
  // A prefix that is not an https link is ignored, and the member keeps its initial value.
  if (std::string reason; IsHttpsLink(storeDetailsPrefix, reason)) storeDetailsPrefix_ = storeDetailsPrefix;
}

bool UrlPolicy::IsHttpsLink(std::string_view link, std::string& reason) {
  Decision d = CheckHttps(link);
  // The caller's reason is overwritten either way and ends up empty when the link is accepted.
  reason = std::move(d.reason);
  return d.allowed;
}

bool UrlPolicy::IsPackageId(std::string_view id) {
  if (id.empty() || id.size() > kLongestPackageId) return false;
  for (const char c : id)
    if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '_') return false;
  return true;
}

UrlPolicy::Decision UrlPolicy::Check(std::string_view link) const {
  if (std::string problem = TextProblem(link); !problem.empty()) return Refused(std::move(problem));
  const std::string scheme = SchemeOf(link);
  if (scheme == "https") return CheckHttps(link);
  if (scheme == "market") {
    const std::string_view rest = link.substr(scheme.size() + 1);
    if (!rest.starts_with(kMarketDetails))
      return Refused("a market: link opens only as market://details?id=PACKAGE");
    const std::string_view id = rest.substr(kMarketDetails.size());
    if (!IsPackageId(id))
      return Refused(Quoted(id) + " is no package id (letters, digits, \".\" and \"_\", at most " +
                     std::to_string(kLongestPackageId) + ")");
    // The id's alphabet has no "&", "=" or "/", so it cannot add a parameter or a path to the
    // prefix; an id of "a.b&x=1" was refused above.
    return {.allowed = true, .target = storeDetailsPrefix_ + std::string(id), .reason = {}};
  }
  if (scheme.empty()) return Refused(std::string("it names no scheme; only ") + kAllowed);
  return Refused("the scheme \"" + scheme + ":\" is not allowed; only " + std::string(kAllowed));
}

}  // namespace haul
