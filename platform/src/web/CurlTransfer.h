#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

#include "haul/web/WebLimits.h"

namespace haul {

// One request's transfer: the easy handle, the body it gathers up to its cap, and the
// clocks of the limits the service checks once a frame. One hop at a time: a redirect is
// a new hop on the same handle, so the connection may be reused.
class CurlTransfer {
 public:
  using Clock = std::chrono::steady_clock;

  CurlTransfer(const WebLimits& limits, std::size_t maxBytes);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Points the handle at the next hop's address; false with the reason when the library
  // refuses an option.
  bool Aim(const std::string& url, std::string& error);
  CURL* handle() const { return easy_; }

  // The body so far (emptied for each hop) and whether the cap cut it.
  const std::string& body() const { return body_; }
  std::string TakeBody() { return std::move(body_); }
  bool overCap() const { return overCap_; }
  std::size_t maxBytes() const { return maxBytes_; }

  // Checked once a frame: a stall (too few bytes over the stall window) or too long in
  // all. Empty while neither; otherwise why the transfer ends.
  std::string CheckClocks(Clock::time_point now);
  // The library's reason for a failed hop, in the game's words where they say more.
  std::string Describe(CURLcode code) const;

  int status() const;
  int redirects = 0;
  std::string url;  // the hop being fetched

 private:
  struct Sample {
    Clock::time_point when;
    std::size_t bytes;
  };
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

  WebLimits limits_;
  std::size_t maxBytes_;
  CURL* easy_;
  char errorText_[CURL_ERROR_SIZE] = {};
  std::string body_;
  bool overCap_ = false;
  Clock::time_point started_;
  std::size_t received_ = 0;  // every byte of every hop, headers too: what a stall counts
  std::deque<Sample> samples_;
};

}  // namespace haul
