#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "haul/core/Resources.h"
#include "haul/core/Routine.h"

namespace haul {

enum class WebRequestKind { Text, Image };
const char* WebRequestKindName(WebRequestKind kind);

// What a finished web request brought back. A request that failed in any way (refused
// address, no connection, an HTTP error status, a body over its cap, a stall, too long in
// all, a picture that does not decode, the game quitting) says why in `error`; game code
// tests that first, as it would a browser's error text.
struct WebResponse {
  WebRequestKind kind = WebRequestKind::Text;
  std::string url;        // as it was asked for
  int status = 0;         // the last HTTP status; 0 when no answer came
  std::size_t bytes = 0;  // body bytes received (up to where a limit cut it)
  int redirects = 0;      // followed
  std::string text;       // a text request's body; empty when the transfer failed
  Picture picture;        // a picture request's decoded picture; empty unless it succeeded
  std::string error;      // empty when the request succeeded
  bool ok() const { return error.empty(); }
};

// What the web service and the handles share: the response, filled in once at the end.
class WebRequestState : public Completion {
 public:
  bool IsDone() const override { return done_; }
  const WebResponse& response() const { return response_; }
  bool cancelRequested() const { return cancelRequested_; }
  void RequestCancel() { cancelRequested_ = true; }
  // The service's end of it: the one and only time the response is set.
  void Finish(WebResponse response) {
    response_ = std::move(response);
    done_ = true;
  }

 private:
  WebResponse response_;
  bool done_ = false;
  bool cancelRequested_ = false;
};

// A handle on one web request. A timed routine waits for it with `co_await request`, whose
// value is the response; others ask done() once a frame. A request whose every handle is
// gone is ended at the next poll: nobody would read what it brings.
class [[nodiscard]] WebRequest {
 public:
  WebRequest() = default;
  explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  bool done() const { return state_ && state_->IsDone(); }
  // The response once done(); before that its fields are empty.
  const WebResponse& response() const;
  // Ends the request at the next poll, as an error.
  void Cancel() {
    if (state_ && !state_->IsDone()) state_->RequestCancel();
  }

  // For co_await (haul/core/Routine.h).
  std::shared_ptr<const Completion> completion() const;
  WebResponse result() const { return response(); }

 private:
  std::shared_ptr<WebRequestState> state_;
};

}  // namespace haul
