// Which links the game hands to the desktop, and what the desktop is given for each.
#include <gtest/gtest.h>

#include <string>

#include "haul/web/UrlPolicy.h"

namespace haul::testing {
namespace {

// Runs tables of links through UrlPolicy::Check and looks at the decision: allowed with a target
// to open, or refused with a reason and an empty target. An https link keeps its text apart from a
// lowercased scheme, while a market link has its package id appended to the store prefix given to
// the constructor. The last test covers that prefix, which is itself checked and replaced by the
// default when it does not pass.
constexpr const char* kStore = "https://store.test/apps/details?id=";

TEST(UrlPolicy, HttpsLinksPassAsTheyAreAndStoreLinksBecomeTheStoresWebPage) {
  struct Case {
    std::string link;
    std::string target;
  };
  const UrlPolicy policy(kStore);
  // In the HTTPS case only the scheme is lowercased; the capitals in the host and path stay. The
  // last case is the longest package id accepted, 128 characters, and the refusal table below
  // tries 129.
  for (const Case& c : {
           Case{"https://carkit.example/", "https://carkit.example/"},
           // Shell characters are only characters here: no shell ever reads a link.
           Case{"https://x.test/a;touch${IFS}/tmp/p|$(id)`id`&&'\"*",
                "https://x.test/a;touch${IFS}/tmp/p|$(id)`id`&&'\"*"},
           Case{"HTTPS://Example.test/Path?q=1#top", "https://Example.test/Path?q=1#top"},
           Case{"https://x.test/caf\xC3\xA9/\xF0\x9F\x9A\x9A", "https://x.test/caf\xC3\xA9/\xF0\x9F\x9A\x9A"},
           Case{"market://details?id=com.haul.truck_2", std::string(kStore) + "com.haul.truck_2"},
           Case{"market://details?id=" + std::string(128, 'a'), kStore + std::string(128, 'a')},
       }) {
    SCOPED_TRACE(c.link);
    const UrlPolicy::Decision d = policy.Check(c.link);
    EXPECT_TRUE(d.allowed) << d.reason;
    EXPECT_EQ(d.target, c.target);
  }
}

TEST(UrlPolicy, EverythingElseIsRefusedWithTheReason) {
  struct Case {
    std::string link;
    // A part of the reason, not all of it, so a case can pin down just the words that matter.
    const char* says;
  };
  const UrlPolicy policy(kStore);
  // The link with a zero byte gives its length, 15 + 1 + 4 = 20, because a string made from a
  // plain literal would end at the zero and look like a good link. The long https link is 15 +
  // 2048 = 2063 bytes, past the limit of 2048.
  for (const Case& c : {
           Case{"", "empty"},
           Case{"http://example.test/", "the scheme \"http:\" is not allowed; only https: and market:"},
           Case{"file:///etc/passwd", "the scheme \"file:\" is not allowed"},
           Case{"javascript:alert(1)", "the scheme \"javascript:\" is not allowed"},
           Case{"haul://social/page", "the scheme \"haul:\" is not allowed"},
           Case{"example.test/page", "it names no scheme"},
           Case{"-https://x.test/", "starts with \"-\""},
           Case{"--help", "starts with \"-\""},
           Case{"https://x.test/a b", "a space"},
           Case{"https://x.test/\tb", "a control character"},
           Case{"https://x.test/\n--new-window", "a control character"},
           Case{std::string("https://x.test/\0more", 20), "a control character"},
           Case{"https://x.test/\x7f", "a control character"},
           Case{"https://x.test/\xC2\x85", "a control character"},  // U+0085, next line
           Case{"https://x.test/\xFF", "not UTF-8"},
           Case{"https://x.test/\xC3", "not UTF-8"},              // cut short
           Case{"https://x.test/\xC0\xAF", "not UTF-8"},          // an overlong "/"
           Case{"https://x.test/\xED\xA0\x80", "not UTF-8"},      // a surrogate
           Case{"https://x.test/\xF4\x90\x80\x80", "not UTF-8"},  // past U+10FFFF
           Case{"https://x.test/\xC2\xA0", "invisible"},          // no-break space
           Case{"https://x.test/\xE2\x80\x8B", "invisible"},      // zero-width space
           Case{"https://x.test/\xE2\x80\xAEgpj.exe", "direction-changing"},
           Case{"https://", "needs a host"},
           Case{"https:///path", "needs a host"},
           Case{"https:x.test", "needs a host"},
           Case{"https://x.test/" + std::string(2048, 'a'), "longer than 2048 bytes"},
           Case{"market://search?q=truck", "opens only as market://details?id=PACKAGE"},
           Case{"market://details?id=", "\"\" is no package id"},
           Case{"market://details?id=com.x&referrer=y", "\"com.x&referrer=y\" is no package id"},
           Case{"market://details?id=com/../x", "is no package id"},
           Case{"market://details?id=" + std::string(129, 'a'), "is no package id"},
       }) {
    SCOPED_TRACE(c.link);
    const UrlPolicy::Decision d = policy.Check(c.link);
    EXPECT_FALSE(d.allowed);
    // Even a refused link that was well formed leaves no target, so a caller that skips the
    // allowed flag has nothing to open.
    EXPECT_TRUE(d.target.empty());
    // Matching the reason shows that the link failed on the rule meant for it and not on some
    // other one.
    EXPECT_NE(d.reason.find(c.says), std::string::npos) << d.reason;
  }
}

TEST(UrlPolicy, TheStorePrefixMustItselfBeAnHttpsLink) {
  // One prefix for each way to fail: empty, the wrong scheme, no host, and a space inside.
  for (const char* bad : {"", "http://store.test/?id=", "https://", "https://store.test/ id="}) {
    SCOPED_TRACE(bad);
    // A bad prefix raises no error; the constructor quietly takes the default, so market links
    // still have a page to go to.
    EXPECT_EQ(UrlPolicy(bad).storeDetailsPrefix(), UrlPolicy::kDefaultStoreDetailsPrefix);
  }
  EXPECT_EQ(UrlPolicy(kStore).storeDetailsPrefix(), kStore);
  EXPECT_EQ(UrlPolicy().Check("market://details?id=a.b").target,
            std::string(UrlPolicy::kDefaultStoreDetailsPrefix) + "a.b");
}

}  // namespace
}  // namespace haul::testing
