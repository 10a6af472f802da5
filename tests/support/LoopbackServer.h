#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace haul::testing {

// A real HTTP server on 127.0.0.1, on a port of its own, for the web service's tests: add
// routes to server(), then Start(). It stops when it goes out of scope; handlers that hold a
// connection open (drips, stalls) wait with Pause, which ends at once when it stops, so the
// test never waits for them.
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }
  void Start();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(std::string_view path) const;

  // Sleeps for `seconds`, or less if the server stops meanwhile: false then.
  bool Pause(double seconds) const;
  bool stopping() const { return stopping_; }

  // A port on 127.0.0.1 where nothing listens (it was free a moment ago).
  static int ClosedPort();

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace haul::testing
