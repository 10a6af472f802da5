#pragma once

#include <memory>

#include "haul/web/WebService.h"

namespace haul {

// The web service on libcurl's multi interface, driven by Poll once a frame on the main
// thread (the library may resolve names on a thread of its own). TLS certificates and host
// names are verified; redirects are followed here, one at a time, so each target is
// checked against the address rule and counted before anything connects to it. A body
// over its cap ends the transfer as it arrives, so memory stays at the cap.
class CurlWebService : public WebService {
 public:
  // Sets the library up for the process; the first call does it, later ones nothing. The
  // program calls it at start-up, before any other thread exists.
  static void Startup();

  CurlWebService(Log& log, WebLimits limits);
  // Ends whatever still runs at once (CancelAll).
  ~CurlWebService() override;

  void Poll() override;
  void CancelAll(const std::string& reason) override;
  std::size_t running() const override;

 protected:
  void Begin(Pending pending) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace haul
