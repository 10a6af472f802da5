#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return haul::Game::Main(args, std::cout, std::cerr);
}
