#include "haul/web/WebRequest.h"

namespace haul {

namespace {
// What an empty handle answers: a request that never was, done and failed.
class NoRequest : public Completion {
 public:
  bool IsDone() const override { return true; }
};
}  // namespace

const char* WebRequestKindName(WebRequestKind kind) {
  return kind == WebRequestKind::Image ? "picture" : "text";
}

const WebResponse& WebRequest::response() const {
  static const WebResponse none = [] {
    WebResponse r;
    r.error = "no request";
    return r;
  }();
  return state_ ? state_->response() : none;
}

std::shared_ptr<const Completion> WebRequest::completion() const {
  if (state_) return state_;
  static const auto none = std::make_shared<const NoRequest>();
  return none;
}

}  // namespace haul
