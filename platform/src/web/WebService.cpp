/*
 * Carries a web request from the call that starts it to its answer. Get notes the request in the
 * records and applies the address rule, then either finishes it at once as refused or hands it to
 * Begin. Finish turns an outcome into a response, updates the same record, logs one line and
 * passes the response to the request's state.
 */
#include "haul/web/WebService.h"

#include <span>

#include "haul/render/ImageDecoder.h"

namespace haul {

WebService::WebService(Log& log, WebLimits limits) : log_(log), limits_(limits), rule_(limits.httpsOnly) {}

WebRequest WebService::Get(std::string url, WebRequestKind kind) {
  auto state = std::make_shared<WebRequestState>();
  Pending p;
  // Taken before the push, so it names the entry added below; an index stays right when the vector
  // grows, where a pointer might not.
  p.record = records_.size();
  p.kind = kind;
  p.url = url;
  p.state = state;
  p.maxBytes = kind == WebRequestKind::Image ? limits_.maxPictureBytes : limits_.maxTextBytes;
  WebRecord record;
  record.kind = kind;
  record.url = url;
  records_.push_back(std::move(record));
  log_.Info(std::string("web: get ") + WebRequestKindName(kind) + " " + url);
  std::string reason;
  if (!rule_.Allows(url, reason)) {
    // A refusal goes through Finish as well, so it too leaves a completed record and a log line.
    Finish(p, Outcome::Failed("refused: " + reason));
    return WebRequest(std::move(state));
  }
  Begin(std::move(p));
  return WebRequest(std::move(state));
}

void WebService::Finish(const Pending& pending, Outcome outcome) {
  WebResponse r;
  r.kind = pending.kind;
  r.url = pending.url;
  r.status = outcome.status;
  r.bytes = outcome.bytes;
  r.redirects = outcome.redirects;
  r.error = std::move(outcome.error);
  // Decoding precedes the record and the log line, so both carry its error.
  if (r.ok() && pending.kind == WebRequestKind::Image) {
    ImageDecoder::Limits limits;
    limits.maxBytes = limits_.maxPictureBytes;
    const ImageDecoder decoder(limits);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(outcome.body.data());
    std::string error;
    if (!decoder.DecodePicture(std::span(bytes, outcome.body.size()), pending.url, r.picture, error))
      r.error = "not a picture the game shows: " + error;
  } else if (pending.kind == WebRequestKind::Text) {
    r.text = std::move(outcome.body);
  }
  WebRecord& record = records_[pending.record];
  record.done = true;
  record.status = r.status;
  record.bytes = r.bytes;
  record.redirects = r.redirects;
  record.error = r.error;
  std::string line = "web: " + pending.url + ": ";
  if (r.ok()) {
    line += "ok, status " + std::to_string(r.status) + ", " + std::to_string(r.bytes) + " bytes";
    if (r.picture)
      line += ", " + std::to_string(r.picture->width) + "x" + std::to_string(r.picture->height) + " pixels";
  } else {
    line += "failed";
    if (r.status != 0) line += ", status " + std::to_string(r.status);
    line += ", " + std::to_string(r.bytes) + " bytes: " + r.error;
  }
  if (r.redirects > 0) line += " (after " + std::to_string(r.redirects) + " redirects)";
  if (r.ok())
    log_.Info(line);
  else
    log_.Warning(line);
  // The state is held weakly: once nobody keeps it, the response is dropped, though the record
  // remains. This comes last because it moves r away.
  if (const auto state = pending.state.lock()) state->Finish(std::move(r));
}

}  // namespace haul
