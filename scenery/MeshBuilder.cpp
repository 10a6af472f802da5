#include "scenery/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace scenery {

namespace {

using haul::Color;
using haul::Vec2;
using haul::Vec3;

constexpr float kDegree = 3.14159265f / 180;
constexpr float kArcStep = 10 * kDegree;  // the outside of a bend is drawn in steps of this
constexpr float kStraight = 0.05f * kDegree;

Vec2 LeftOf(Vec2 way) {
  return Vec2(-way.y, way.x);
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

Vec2 Turned(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

Vec3 OnGround(Vec2 p, float y) {
  return Vec3(p.x, y, p.y);
}

}  // namespace

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 normal) {
  const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
  if (glm::length(n) < 1e-9f) return;
  // The renderer takes the side a triangle's corners are listed from as its front.
  if (glm::dot(n, normal) >= 0) {
    triangles_.insert(triangles_.end(), {a, b, c});
  } else {
    triangles_.insert(triangles_.end(), {a, c, b});
  }
}

void MeshBuilder::AddQuad(const Vec3 (&corners)[4], Vec3 normal, Color color, const Vec2 (&uvs)[4]) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back(corners[i]);
    normals_.push_back(normal);
    uvs_.push_back(uvs[i]);
    colors_.push_back(color);
  }
  const std::size_t before = triangles_.size();
  AddTriangle(base, base + 1, base + 2, normal);
  AddTriangle(base, base + 2, base + 3, normal);
  if (triangles_.size() == before) {
    // Nothing to see: the corners go again.
    vertices_.resize(base);
    normals_.resize(base);
    uvs_.resize(base);
    colors_.resize(base);
  }
}

void MeshBuilder::AddBox(Vec3 centre, Vec3 half, float yaw, Color color, bool bottom) {
  const Vec3 x = Vec3(std::cos(yaw), 0, -std::sin(yaw)) * half.x;
  const Vec3 y = Vec3(0, half.y, 0);
  const Vec3 z = Vec3(std::sin(yaw), 0, std::cos(yaw)) * half.z;
  const auto face = [&](Vec3 out, Vec3 u, Vec3 v) {
    const Vec3 c = centre + out;
    AddQuad({c - u - v, c + u - v, c + u + v, c - u + v}, glm::normalize(out), color);
  };
  face(y, x, z);
  if (bottom) face(-y, x, z);
  face(x, z, y);
  face(-x, z, y);
  face(z, x, y);
  face(-z, x, y);
}

std::vector<BandSection> Sections(const GroundPath& path) {
  std::vector<BandSection> out;
  const std::size_t n = path.points.size();
  if (path.SegmentCount() == 0) return out;
  float along = 0;
  const auto way = [&](std::size_t segment) {
    return glm::normalize(path.SegmentEnd(segment) - path.SegmentStart(segment));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = path.points[i];
    if (i > 0) along += glm::distance(path.points[i - 1], p);
    const bool end = !path.closed && (i == 0 || i + 1 == n);
    if (end) {
      const Vec2 w = way(i == 0 ? 0 : i - 1);
      out.push_back(BandSection{p, LeftOf(w), false, Vec2(0), along});
      continue;
    }
    const Vec2 in = way((i + n - 1) % n), outWay = way(i % path.SegmentCount());
    const float turn = std::atan2(Cross(in, outWay), glm::dot(in, outWay));  // + turns left
    if (std::abs(turn) < kStraight) {
      out.push_back(BandSection{p, LeftOf(in), false, Vec2(0), along});
      continue;
    }
    // The inner side (left for a left turn) meets in the mitre point; the outer side is an arc.
    const Vec2 n0 = LeftOf(in), n1 = LeftOf(outWay);
    const Vec2 mitre = glm::normalize(n0 + n1) / std::cos(turn / 2);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(turn) / kArcStep)));
    for (int k = 0; k <= steps; ++k) {
      const Vec2 normal = Turned(n0, turn * static_cast<float>(k) / static_cast<float>(steps));
      out.push_back(BandSection{p, normal, true, turn > 0 ? mitre : -mitre, along});
    }
  }
  if (path.closed) {
    // Round again to the first point's sections, so the last segment closes the loop.
    along += glm::distance(path.points[n - 1], path.points[0]);
    BandSection first = out.front();
    first.along = along;
    // Only the first cross-section of the first bend: the rest of that bend is drawn at the
    // start, and the loop ends where it began.
    out.push_back(first);
  }
  return out;
}

Vec2 SectionPoint(const BandSection& s, float offset) {
  if (s.innerMitre) {
    // `mitre` points to the inside of the bend; an offset on that side meets the other leg there.
    const bool inside = glm::dot(s.mitre, s.normal) * offset > 0;
    if (inside) return s.centre + s.mitre * std::abs(offset);
  }
  return s.centre + s.normal * offset;
}

void MeshBuilder::AddBand(const GroundPath& path, float from, float to, float y, Color color) {
  const std::vector<BandSection> sections = Sections(path);
  const float width = std::max(1e-3f, std::abs(to - from));
  for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
    const BandSection &s0 = sections[k], &s1 = sections[k + 1];
    const float v0 = s0.along / width, v1 = s1.along / width;
    AddQuad({OnGround(SectionPoint(s0, from), y), OnGround(SectionPoint(s0, to), y),
             OnGround(SectionPoint(s1, to), y), OnGround(SectionPoint(s1, from), y)},
            Vec3(0, 1, 0), color, {Vec2(0, v0), Vec2(1, v0), Vec2(1, v1), Vec2(0, v1)});
  }
}

void MeshBuilder::AddBandSides(const GroundPath& path, float from, float to, float y, Color color) {
  const std::vector<BandSection> sections = Sections(path);
  for (std::size_t k = 0; k + 1 < sections.size(); ++k)
    for (const float offset : {from, to}) {
      const Vec2 a = SectionPoint(sections[k], offset), b = SectionPoint(sections[k + 1], offset);
      if (glm::distance(a, b) < 1e-5f) continue;
      // Outwards: away from the band's middle.
      const Vec2 middle = SectionPoint(sections[k], (from + to) / 2);
      Vec2 out = LeftOf(glm::normalize(b - a));
      if (glm::dot(out, a - middle) < 0) out = -out;
      AddQuad({OnGround(a, 0), OnGround(b, 0), OnGround(b, y), OnGround(a, y)}, Vec3(out.x, 0, out.y), color);
    }
}

void MeshBuilder::ApplyTo(haul::RuntimeMesh& mesh) const {
  mesh.Clear();
  mesh.SetVertices(vertices_);
  mesh.SetNormals(normals_);
  mesh.SetUVs(uvs_);
  mesh.SetColors(colors_);
  mesh.SetTriangles(triangles_);
}

}  // namespace scenery
