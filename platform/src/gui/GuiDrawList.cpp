#include "haul/gui/GuiDrawList.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace haul {

GuiMatrix operator*(const GuiMatrix& a, const GuiMatrix& b) {
  const float* x = a.m;
  const float* y = b.m;
  GuiMatrix r;
  r.m[0] = x[0] * y[0] + x[1] * y[3];
  r.m[1] = x[0] * y[1] + x[1] * y[4];
  r.m[2] = x[0] * y[2] + x[1] * y[5] + x[2];
  r.m[3] = x[3] * y[0] + x[4] * y[3];
  r.m[4] = x[3] * y[1] + x[4] * y[4];
  r.m[5] = x[3] * y[2] + x[4] * y[5] + x[5];
  return r;
}

// A matrix that squashes the plane flat has no inverse. It maps every point to NaN, which no
// rectangle contains, so a control drawn flat is never hit.
GuiMatrix GuiMatrix::Inverse() const {
  const float det = m[0] * m[4] - m[1] * m[3];
  GuiMatrix r;
  if (det == 0 || !std::isfinite(det)) {
    for (float& v : r.m) v = std::numeric_limits<float>::quiet_NaN();
    return r;
  }
  r.m[0] = m[4] / det;
  r.m[1] = -m[1] / det;
  r.m[3] = -m[3] / det;
  r.m[4] = m[0] / det;
  r.m[2] = -(r.m[0] * m[2] + r.m[1] * m[5]);
  r.m[5] = -(r.m[3] * m[2] + r.m[4] * m[5]);
  return r;
}

GuiMatrix GuiMatrix::Rotation(float degrees, Vec2 pivot) {
  // Quarter turns come out exact, so a GUI turned on its side keeps whole-pixel edges.
  float c = 0;
  float s = 0;
  const float turns = degrees / 90.0f;
  if (std::nearbyint(turns) == turns && std::isfinite(turns)) {
    static constexpr float kCos[4] = {1, 0, -1, 0};
    static constexpr float kSin[4] = {0, 1, 0, -1};
    float quarter = std::fmod(turns, 4.0f);
    if (quarter < 0) quarter += 4;
    const auto k = static_cast<std::size_t>(quarter) % 4;
    c = kCos[k];
    s = kSin[k];
  } else {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    c = static_cast<float>(std::cos(radians));
    s = static_cast<float>(std::sin(radians));
  }
  // With y down, the usual counter-clockwise matrix turns clockwise on screen.
  GuiMatrix r;
  r.m[0] = c;
  r.m[1] = -s;
  r.m[2] = pivot.x - c * pivot.x + s * pivot.y;
  r.m[3] = s;
  r.m[4] = c;
  r.m[5] = pivot.y - s * pivot.x - c * pivot.y;
  return r;
}

bool GuiMatrix::IsIdentity() const {
  return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 1 && m[5] == 0;
}

}  // namespace haul
