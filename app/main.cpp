#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "haul/web/CurlWebService.h"

int main(int argc, char** argv) {
  // Before anything else: the transfer library's set-up must not race another thread.
  haul::CurlWebService::Startup();
  std::vector<std::string> args(argv + 1, argv + argc);
  return haul::Game::Main(args, std::cout, std::cerr);
}
