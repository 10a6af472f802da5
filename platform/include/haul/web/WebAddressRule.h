#pragma once

#include <string>
#include <string_view>

namespace haul {

// Where a web request (or a redirect it meets) may go: https addresses, and plain http
// only to this machine's loopback addresses (127.0.0.0/8, [::1], localhost) unless the limits
// let it go anywhere. The address is read with the transfer library's own parser, so what
// is checked is what would be connected to.
class WebAddressRule {
 public:
  explicit WebAddressRule(bool httpsOnly = true) : httpsOnly_(httpsOnly) {}

  // True when the request may go to `url`; otherwise false with a one-line reason.
  bool Allows(std::string_view url, std::string& reason) const;

  // A host as the address writes it (no port): an IPv4 address in 127.0.0.0/8, "[::1]" or
  // "localhost".
  static bool IsLoopbackHost(std::string_view host);

 private:
  bool httpsOnly_;
};

}  // namespace haul
