#pragma once

#include "haul/web/WebService.h"

namespace haul {

// The web of an engine that has no network: every request that passes the address check
// fails at once, logged and listed like any other, so game code takes its error path.
class OfflineWebService : public WebService {
 public:
  explicit OfflineWebService(Log& log, WebLimits limits = {}) : WebService(log, limits) {}

 protected:
  void Begin(Pending pending) override;
};

}  // namespace haul
