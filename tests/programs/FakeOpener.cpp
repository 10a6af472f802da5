// Stands in for the desktop's opener in the link-opening tests. It writes the argument vector
// it was started with to ARGV0.args, each argument followed by a NUL byte. When a file
// ARGV0.hold exists it writes ARGV0.holding and waits while the hold is there (30 s at most),
// then writes ARGV0.done: "released" when the hold went, "gave up" when it never did. It
// exits with the number in ARGV0.exit, else 0.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Written whole under another name first, so a test that sees the file sees all of it.
void WriteFile(const std::string& path, const std::string& text) {
  const std::string part = path + ".part";
  std::ofstream(part, std::ios::binary) << text;
  std::rename(part.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = argv[0];
  std::string args;
  for (int i = 0; i < argc; ++i) args += std::string(argv[i]) + '\0';
  WriteFile(self + ".args", args);

  if (std::filesystem::exists(self + ".hold")) {
    WriteFile(self + ".holding", "");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::filesystem::exists(self + ".hold")) {
      if (std::chrono::steady_clock::now() > giveUp) {
        WriteFile(self + ".done", "gave up");
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    WriteFile(self + ".done", "released");
  }
  int code = 0;
  std::ifstream(self + ".exit") >> code;
  return code;
}
