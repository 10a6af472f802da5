#pragma once

#include <cstddef>

namespace haul {

// What the game's web requests may do: where they may go, how much they may bring back and
// how long they may take. Every limit ends a request as an error, never as a cut-short
// success, so game code that gets an answer gets all of it.
struct WebLimits {
  // Plain http reaches only this machine (127.0.0.0/8, ::1, localhost), so a test server
  // needs no certificate; every other address, redirects too, must be https. False lets
  // plain http go anywhere.
  bool httpsOnly = true;
  int maxRedirects = 3;
  std::size_t maxTextBytes = 64u << 10;    // body of a text request
  std::size_t maxPictureBytes = 4u << 20;  // body of a picture request, before decoding
  float connectSeconds = 10;               // to open the connection
  std::size_t stallBytesPerSecond = 100;   // slower than this for stallSeconds is a stall; 0: never
  float stallSeconds = 15;
  float totalSeconds = 30;  // the whole request, redirects included
};

}  // namespace haul
