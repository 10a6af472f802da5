#include "CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace haul {

namespace {

constexpr const char* kUserAgent = "haul/0.1";
// The stall window is measured from samples this far apart, so the check holds only a few.
constexpr int kSamplesPerWindow = 10;

long Milliseconds(float seconds) {
  return static_cast<long>(std::lround(static_cast<double>(seconds) * 1000.0));
}

std::string SecondsText(float seconds) {
  std::ostringstream s;
  s << seconds;
  return s.str();
}

}  // namespace

CurlTransfer::CurlTransfer(const WebLimits& limits, std::size_t maxBytes)
    : limits_(limits), maxBytes_(maxBytes), easy_(curl_easy_init()), started_(Clock::now()) {
  samples_.push_back(Sample{started_, 0});
}

CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
}

bool CurlTransfer::Aim(const std::string& hop, std::string& error) {
  if (!easy_) {
    error = "cannot make a transfer";
    return false;
  }
  url = hop;
  body_.clear();
  overCap_ = false;
  errorText_[0] = '\0';
  CURL* h = easy_;
  bool ok = true;
  const auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(curl_easy_setopt(h, CURLOPT_URL, url.c_str()));
  // Only the two web schemes, whatever the address says; the address rule has already
  // narrowed plain http to this machine. Redirects are followed by the service, hop by hop.
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  // No signals on the game's thread; and no waiting at cleanup for a name still being resolved.
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, Milliseconds(limits_.connectSeconds))));
  // A declared length over the cap is refused before the body comes; the write callback
  // holds the cap for bodies that declare none.
  set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_)));
  // This machine is never reached through a proxy the environment names.
  set(curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1"));
  set(curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent));
  set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody));
  set(curl_easy_setopt(h, CURLOPT_WRITEDATA, this));
  set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader));
  set(curl_easy_setopt(h, CURLOPT_HEADERDATA, this));
  set(curl_easy_setopt(h, CURLOPT_PRIVATE, this));
  if (!ok) error = "the transfer library refused an option";
  return ok;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  t->received_ += n;
  if (t->body_.size() + n > t->maxBytes_) {
    // Returning less than was handed over ends the transfer; nothing past the cap is kept.
    t->overCap_ = true;
    return 0;
  }
  t->body_.append(data, n);
  return n;
}

std::size_t CurlTransfer::OnHeader(char*, std::size_t size, std::size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  t->received_ += size * count;
  return size * count;
}

std::string CurlTransfer::CheckClocks(Clock::time_point now) {
  const double elapsed = std::chrono::duration<double>(now - started_).count();
  if (elapsed >= limits_.totalSeconds)
    return "took longer than " + SecondsText(limits_.totalSeconds) + " s in all";
  if (limits_.stallBytesPerSecond == 0) return {};
  const auto window =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits_.stallSeconds));
  if (now - samples_.back().when >= window / kSamplesPerWindow) samples_.push_back(Sample{now, received_});
  // The front sample is the newest one at least a window old.
  while (samples_.size() > 1 && now - samples_[1].when >= window) samples_.pop_front();
  const Sample& front = samples_.front();
  if (now - front.when < window) return {};
  const double wanted = static_cast<double>(limits_.stallBytesPerSecond) * limits_.stallSeconds;
  if (static_cast<double>(received_ - front.bytes) >= wanted) return {};
  return "stalled: under " + std::to_string(limits_.stallBytesPerSecond) + " bytes a second for " +
         SecondsText(limits_.stallSeconds) + " s";
}

std::string CurlTransfer::Describe(CURLcode code) const {
  if (overCap_ || code == CURLE_FILESIZE_EXCEEDED)
    return "the body is over its limit of " + std::to_string(maxBytes_) + " bytes";
  if (code == CURLE_OPERATION_TIMEDOUT) {
    curl_off_t connected = 0;
    curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connected);
    if (connected == 0) return "no connection within " + SecondsText(limits_.connectSeconds) + " s";
  }
  std::string why = errorText_[0] ? errorText_ : curl_easy_strerror(code);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
  if (code == CURLE_COULDNT_CONNECT) return "cannot connect: " + why;
  return why;
}

int CurlTransfer::status() const {
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return static_cast<int>(code);
}

}  // namespace haul
