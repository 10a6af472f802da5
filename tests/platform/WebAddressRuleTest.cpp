// Where web requests may go: https anywhere, plain http only to this machine.
#include <gtest/gtest.h>

#include "haul/web/WebAddressRule.h"

namespace haul::testing {
namespace {

// Each row is judged twice: by the verdict, and by a piece of the reason given for a refusal.
TEST(WebAddressRule, HttpsGoesAnywhereAndPlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    const char* refusal;  // part of the reason; empty: allowed
  };
  const WebAddressRule rule;
  for (const Case c : {
           Case{"https://haul.example/promo.txt", ""},
           Case{"HTTPS://haul.example/", ""},
           Case{"http://127.0.0.1:8080/x", ""},
           Case{"http://127.200.3.4/", ""},
           Case{"http://[::1]:9000/", ""},
           Case{"http://localhost/", ""},
           Case{"http://LocalHost:1/", ""},
           Case{"http://128.0.0.1/", "plain http goes only to this machine"},
           Case{"http://0.0.0.0/", "plain http goes only to this machine"},
           Case{"http://[::2]/", "plain http goes only to this machine"},
           Case{"http://127.0.0.1.haul.example/", "plain http goes only to this machine"},
           Case{"http://localhost.haul.example/", "plain http goes only to this machine"},
           Case{"http://haul.example/", "plain http goes only to this machine"},
           Case{"file:///etc/passwd", "the scheme \"file:\" is not https:"},
           Case{"ftp://127.0.0.1/", "the scheme \"ftp:\" is not https:"},
           Case{"gopher://haul.example/", "the scheme \"gopher:\" is not https:"},
           Case{"", "an empty address"},
           Case{"https://haul.example/a b", "a space"},
           Case{"https://haul.example/\x01", "a control character"},
           Case{"https://h\xC3\xA4ul.example/", "not ASCII"},
           Case{"haul.example/promo.txt", "not a web address"},
       }) {
    SCOPED_TRACE(c.url);
    // Declared inside the loop so that no row can match a reason left by the row before.
    std::string reason;
    EXPECT_EQ(rule.Allows(c.url, reason), *c.refusal == '\0') << reason;
    // An empty refusal is found in any string, so for allowed rows this holds whatever the reason
    // says.
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
  }
  std::string reason;
  // The prefix is 21 bytes, so the address has 2121, over the limit of 2048 though otherwise
  // allowed.
  EXPECT_FALSE(rule.Allows("https://haul.example/" + std::string(2100, 'a'), reason));
  EXPECT_NE(reason.find("longer than 2048 bytes"), std::string::npos);
  // With https not required, plain http goes anywhere; other schemes still go nowhere.
  const WebAddressRule open(false);
  EXPECT_TRUE(open.Allows("http://haul.example/", reason));
  EXPECT_FALSE(open.Allows("file:///etc/passwd", reason));
}

}  // namespace
}  // namespace haul::testing
