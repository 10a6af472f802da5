#include "PrimitiveMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace haul {

namespace {
constexpr float kTau = 6.2831853f;
}  // namespace

// A flat rectangle seen from the side its normal points to, `up` pointing up the picture:
// texture u runs to the viewer's right, v upwards.
void PrimitiveMeshBuilder::AddFace(MeshData& m, Vec3 normal, Vec3 up, Vec3 center, Vec2 halfSize) const {
  const Vec3 right = glm::cross(normal, up) * halfSize.x;
  const Vec3 upward = up * halfSize.y;
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vec3 corners[4] = {center - right - upward, center + right - upward, center + right + upward,
                           center - right + upward};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) m.vertices.push_back(MeshVertex{corners[i], normal, uvs[i], Vec4(1)});
  const std::size_t first = m.indices.size();
  for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
  OrientOutward(m, first);
}

// A ring-and-segment sphere of `radius`, its halves pushed `halfStretch` apart along y with
// the gap between them bridged (a capsule); texture v runs from bottom to top.
void PrimitiveMeshBuilder::AddSphere(MeshData& m, float radius, float halfStretch) const {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const std::size_t first = m.indices.size();
  const float total = 2 * radius + 2 * halfStretch;
  int rows = 0;
  const auto addRow = [&](int ring, float offset) {
    const float theta =
        static_cast<float>(ring) / static_cast<float>(rings_) * (kTau / 2);  // 0 at the bottom pole
    const float sinT = std::sin(theta);
    const float ny = -std::cos(theta);
    for (int seg = 0; seg <= segments_; ++seg) {
      const float phi = static_cast<float>(seg) / static_cast<float>(segments_) * kTau;
      const Vec3 n(sinT * std::cos(phi), ny, sinT * std::sin(phi));
      const Vec3 p = n * radius + Vec3(0, offset, 0);
      const float v = (p.y + radius + halfStretch) / total;
      m.vertices.push_back(
          MeshVertex{p, n, Vec2(static_cast<float>(seg) / static_cast<float>(segments_), v), Vec4(1)});
    }
    ++rows;
  };
  // rings_ is even, so a ring lies on the equator; a capsule has it twice, once per half,
  // and the band between the two is its straight middle.
  for (int ring = 0; ring <= rings_; ++ring) {
    if (ring < rings_ / 2) {
      addRow(ring, -halfStretch);
    } else if (ring > rings_ / 2) {
      addRow(ring, halfStretch);
    } else {
      addRow(ring, -halfStretch);
      if (halfStretch > 0) addRow(ring, halfStretch);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments_ + 1);
  for (int row = 0; row + 1 < rows; ++row)
    for (int seg = 0; seg < segments_; ++seg) {
      const std::uint32_t a =
          base + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(seg);
      const std::uint32_t b = a + stride;
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
  OrientOutward(m, first);
}

// The side of a cylinder, and its flat ends when `caps`.
void PrimitiveMeshBuilder::AddRoundBody(MeshData& m, float radius, float halfHeight, bool caps) const {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  std::size_t first = m.indices.size();
  for (int seg = 0; seg <= segments_; ++seg) {
    const float phi = static_cast<float>(seg) / static_cast<float>(segments_) * kTau;
    const Vec3 n(std::cos(phi), 0, std::sin(phi));
    const float u = static_cast<float>(seg) / static_cast<float>(segments_);
    m.vertices.push_back(MeshVertex{n * radius + Vec3(0, -halfHeight, 0), n, Vec2(u, 0), Vec4(1)});
    m.vertices.push_back(MeshVertex{n * radius + Vec3(0, halfHeight, 0), n, Vec2(u, 1), Vec4(1)});
  }
  for (int seg = 0; seg < segments_; ++seg) {
    const std::uint32_t a = base + static_cast<std::uint32_t>(seg) * 2;
    for (std::uint32_t i : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) m.indices.push_back(i);
  }
  OrientOutward(m, first);
  if (!caps) return;
  for (float side : {-1.0f, 1.0f}) {
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n(0, side, 0);
    m.vertices.push_back(MeshVertex{Vec3(0, side * halfHeight, 0), n, Vec2(0.5f, 0.5f), Vec4(1)});
    for (int seg = 0; seg <= segments_; ++seg) {
      const float phi = static_cast<float>(seg) / static_cast<float>(segments_) * kTau;
      const Vec3 p(std::cos(phi) * radius, side * halfHeight, std::sin(phi) * radius);
      m.vertices.push_back(
          MeshVertex{p, n, Vec2(0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f), Vec4(1)});
    }
    first = m.indices.size();
    for (int seg = 0; seg < segments_; ++seg) {
      const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(seg);
      for (std::uint32_t i : {center, a, a + 1}) m.indices.push_back(i);
    }
    OrientOutward(m, first);
  }
}

// Turns every triangle from `firstIndex` on so that it faces the way its vertex normals say.
void PrimitiveMeshBuilder::OrientOutward(MeshData& m, std::size_t firstIndex) {
  for (std::size_t i = firstIndex; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

void PrimitiveMeshBuilder::UpdateRadius(MeshData& m) {
  float r2 = 0;
  for (const auto& v : m.vertices) r2 = std::max(r2, glm::dot(v.position, v.position));
  m.radius = std::sqrt(r2);
}

MeshData PrimitiveMeshBuilder::Build(PrimitiveShape shape, Detail detail) {
  const PrimitiveMeshBuilder b(detail);
  MeshData m;
  switch (shape) {
    case PrimitiveShape::Box:
      b.AddFace(m, {1, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0.5f, 0.5f});
      b.AddFace(m, {-1, 0, 0}, {0, 1, 0}, {-0.5f, 0, 0}, {0.5f, 0.5f});
      b.AddFace(m, {0, 0, 1}, {0, 1, 0}, {0, 0, 0.5f}, {0.5f, 0.5f});
      b.AddFace(m, {0, 0, -1}, {0, 1, 0}, {0, 0, -0.5f}, {0.5f, 0.5f});
      b.AddFace(m, {0, 1, 0}, {0, 0, 1}, {0, 0.5f, 0}, {0.5f, 0.5f});
      b.AddFace(m, {0, -1, 0}, {0, 0, -1}, {0, -0.5f, 0}, {0.5f, 0.5f});
      break;
    case PrimitiveShape::Cylinder:
      b.AddRoundBody(m, 0.5f, 1.0f, true);
      break;
    case PrimitiveShape::Capsule:
      b.AddSphere(m, 0.5f, 0.5f);
      break;
    case PrimitiveShape::Sphere:
      b.AddSphere(m, 0.5f, 0);
      break;
    case PrimitiveShape::Plane:
      // Seen from above with +z up the picture, so texture u runs along +x and v along +z.
      // Cells of a tenth of the side, as fog and light are worked out at the corners.
      for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
          const std::size_t base = m.vertices.size();
          b.AddFace(m, {0, 1, 0}, {0, 0, 1},
                    {static_cast<float>(col) - 4.5f, 0, static_cast<float>(row) - 4.5f}, {0.5f, 0.5f});
          for (std::size_t v = base; v < m.vertices.size(); ++v)
            m.vertices[v].uv = Vec2((m.vertices[v].position.x + 5) / 10, (m.vertices[v].position.z + 5) / 10);
        }
      break;
    case PrimitiveShape::Quad:
      b.AddFace(m, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}, {0.5f, 0.5f});
      break;
  }
  UpdateRadius(m);
  return m;
}

}  // namespace haul
