#include "SvgSize.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

namespace haul {

namespace {

// The root element's start tag lies within the first bytes of every picture we draw; one
// that lies further in is measured the slow way.
constexpr std::size_t kHead = 8192;

// The value of `name="..."` (or single quotes) among a start tag's attributes.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name: after a space, followed by '='.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
    const std::size_t end = tag.find(tag[p], p + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(p + 1, end - p - 1);
  }
  return std::nullopt;
}

// A length in pixels: a positive number, alone or followed by "px".
std::optional<float> Pixels(std::string_view value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
  float v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec != std::errc() || end != value.data() + value.size() || !(v > 0)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<Vec2> SvgSize::FromText(std::string_view text) {
  // The root is the first element: declarations, comments and a doctype may come before it.
  std::size_t open = text.find('<');
  while (open != std::string_view::npos) {
    const std::string_view rest = text.substr(open);
    if (rest.starts_with("<!--")) {
      const std::size_t end = text.find("-->", open + 4);
      open = end == std::string_view::npos ? end : text.find('<', end + 3);
    } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
      const std::size_t end = text.find('>', open);
      open = end == std::string_view::npos ? end : text.find('<', end + 1);
    } else {
      break;
    }
  }
  if (open == std::string_view::npos || text.substr(open, 4) != "<svg" || open + 4 >= text.size() ||
      !std::isspace(static_cast<unsigned char>(text[open + 4])))
    return std::nullopt;
  const std::size_t close = text.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = text.substr(open + 4, close - open - 4);
  const auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
  if (!w || !h) return std::nullopt;
  const auto pw = Pixels(*w), ph = Pixels(*h);
  if (!pw || !ph) return std::nullopt;
  // The drawing library makes a picture of its own size whole pixels big, rounding up.
  return Vec2(std::ceil(*pw), std::ceil(*ph));
}

std::optional<Vec2> SvgSize::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(kHead, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return FromText(head);
}

}  // namespace haul
