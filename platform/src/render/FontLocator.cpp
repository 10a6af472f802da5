#include "FontLocator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace haul {

namespace {

bool IsFontFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  const std::string ext = std::filesystem::path(path).extension().string();
  return ext == ".ttf" || ext == ".TTF" || ext == ".otf" || ext == ".OTF";
}

// The first of the usual places that holds the file.
std::string Standard(const char* fileName) {
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                             "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"}) {
    std::string path = std::string(folder) + fileName;
    if (IsFontFile(path)) return path;
  }
  return {};
}

}  // namespace

std::string FontLocator::OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / program;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::string FontLocator::FromFontconfig(const std::string& fcMatch, const char* pattern) {
  const std::string command = "'" + fcMatch + "' -f '%{file}' '" + pattern + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[512];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < 4096) out.append(buffer, n);
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // fc-match answers with its nearest font even when DejaVu is missing; only take DejaVu.
  if (out.find("DejaVu") == std::string::npos || !IsFontFile(out)) return {};
  return out;
}

FontLocator::Files FontLocator::Find() {
  Files files;
  if (const std::string fc = OnPath("fc-match"); !fc.empty()) {
    files.regular = FromFontconfig(fc, "DejaVu Sans");
    files.bold = FromFontconfig(fc, "DejaVu Sans:bold");
  }
  if (files.regular.empty()) files.regular = Standard("DejaVuSans.ttf");
  if (files.bold.empty() || files.bold == files.regular) files.bold = Standard("DejaVuSans-Bold.ttf");
  if (files.regular.empty()) files.regular = files.bold;
  return files;
}

}  // namespace haul
