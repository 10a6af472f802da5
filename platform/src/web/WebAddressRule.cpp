/*
 * Decides whether a web address may be requested and words the refusal. Length and bytes are
 * checked first, then libcurl's parser splits the address, and the scheme and host it reports
 * settle the outcome. https passes outright; http passes when the rule is not limited to https or
 * the host is loopback. The reason is written only on refusal.
 */
#include "haul/web/WebAddressRule.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "haul/web/UrlPolicy.h"

namespace haul {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct PartDeleter {
  void operator()(char* p) const { curl_free(p); }
};
using Part = std::unique_ptr<char, PartDeleter>;

// libcurl allocates the string it hands back, so a Part takes ownership at once and frees it with
// curl_free. Null means the part could not be read.
Part GetPart(CURLU* url, CURLUPart which) {
  char* out = nullptr;
  if (curl_url_get(url, which, &out, 0) != CURLUE_OK) return nullptr;
  return Part(out);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool WebAddressRule::IsLoopbackHost(std::string_view host) {
  const std::string h = Lower(std::string(host));
  if (h == "localhost") return true;
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') {
    // The brackets come off because inet_pton takes the bare IPv6 address.
    in6_addr a6{};
    return inet_pton(AF_INET6, h.substr(1, h.size() - 2).c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
  }
  in_addr a4{};
  return inet_pton(AF_INET, h.c_str(), &a4) == 1 && (ntohl(a4.s_addr) >> 24) == 127;
}

bool WebAddressRule::Allows(std::string_view url, std::string& reason) const {
  if (url.empty()) {
    reason = "an empty address";
    return false;
  }
  if (url.size() > UrlPolicy::kLongestLink) {
    reason = "an address longer than " + std::to_string(UrlPolicy::kLongestLink) + " bytes";
    return false;
  }
  // Spaces, control characters and raw non-ASCII bytes would be read one way here and
  // another by a server or a proxy: an address must be written out plainly.
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) {
      reason = "an address holding a space, a control character or a byte that is not ASCII";
      return false;
    }
  }
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) {
    reason = "out of memory";
    return false;
  }
  const std::string text(url);
  // The flag lets schemes libcurl cannot fetch parse too, so the refusal below can name them.
  if (const CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
      rc != CURLUE_OK) {
    reason = std::string("not a web address (") + curl_url_strerror(rc) + ")";
    return false;
  }
  const Part scheme = GetPart(parsed.get(), CURLUPART_SCHEME);
  const std::string s = scheme ? Lower(scheme.get()) : "";
  if (s == "https") return true;
  if (s != "http") {
    reason = "the scheme \"" + s + ":\" is not https:";
    return false;
  }
  if (!httpsOnly_) return true;
  const Part host = GetPart(parsed.get(), CURLUPART_HOST);
  if (host && IsLoopbackHost(host.get())) return true;
  reason = "plain http goes only to this machine (127.0.0.0/8, [::1]); elsewhere it must be https";
  return false;
}

}  // namespace haul
