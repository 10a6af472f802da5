#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "haul/core/Log.h"
#include "haul/web/WebAddressRule.h"
#include "haul/web/WebLimits.h"
#include "haul/web/WebRequest.h"

namespace haul {

// One request as the run report lists it.
struct WebRecord {
  WebRequestKind kind = WebRequestKind::Text;
  std::string url;
  bool done = false;
  int status = 0;
  std::size_t bytes = 0;
  int redirects = 0;
  std::string error;  // empty: it succeeded (or is still running)
};

// The game's web requests for texts and pictures. Everything happens on the main thread:
// a request starts at once and goes on inside Poll, which the engine calls once a frame;
// nothing waits for the network. Every request and its outcome goes to the log and stays
// listed in records(). Addresses are checked first (WebAddressRule), pictures are decoded
// only through the checked decoder, and the limits end whatever runs too long or brings too
// much, always as an error.
class WebService {
 public:
  WebService(Log& log, WebLimits limits);
  virtual ~WebService() = default;
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  WebRequest GetText(std::string url) { return Get(std::move(url), WebRequestKind::Text); }
  WebRequest GetPicture(std::string url) { return Get(std::move(url), WebRequestKind::Image); }
  WebRequest Get(std::string url, WebRequestKind kind);

  // Once a frame: moves the transfers on and ends those that are over.
  virtual void Poll() {}
  // Ends every request still running, at once, as an error with this reason (the run is
  // over): nothing is left to finish or to keep the program from exiting.
  virtual void CancelAll(const std::string& /*reason*/) {}
  // Requests started and not yet ended.
  virtual std::size_t running() const { return 0; }

  const WebLimits& limits() const { return limits_; }
  const std::vector<WebRecord>& records() const { return records_; }

 protected:
  // A request that passed the address check, for the backend to carry out.
  struct Pending {
    std::size_t record = 0;  // index in records_
    WebRequestKind kind = WebRequestKind::Text;
    std::string url;
    std::weak_ptr<WebRequestState> state;  // expired: every handle is gone
    std::size_t maxBytes = 0;              // the body's cap for this kind
  };
  // What a backend brings back for a request.
  struct Outcome {
    int status = 0;
    std::size_t bytes = 0;
    int redirects = 0;
    std::string body;
    std::string error;  // empty: the transfer succeeded
    static Outcome Failed(std::string why) {
      Outcome o;
      o.error = std::move(why);
      return o;
    }
  };

  virtual void Begin(Pending pending) = 0;
  // Ends the request: decodes a picture, logs the outcome, fills in its record and the
  // response of any handle still there.
  void Finish(const Pending& pending, Outcome outcome);
  Log& log() const { return log_; }
  const WebAddressRule& addressRule() const { return rule_; }

 private:
  Log& log_;
  WebLimits limits_;
  WebAddressRule rule_;
  std::vector<WebRecord> records_;
};

}  // namespace haul
