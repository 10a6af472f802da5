#include <iostream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Game.h"
#include "haul/web/CurlWebService.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One heap for every thread, set before any thread starts: the loading thread's heap of its
  // own would keep a few MiB of freed pages for the rest of the run, and the frame, the only
  // steady allocator, is single-threaded anyway.
  mallopt(M_ARENA_MAX, 1);
#endif
  // Before anything else: the transfer library's set-up must not race another thread.
  haul::CurlWebService::Startup();
  std::vector<std::string> args(argv + 1, argv + argc);
  return haul::Game::Main(args, std::cout, std::cerr);
}
