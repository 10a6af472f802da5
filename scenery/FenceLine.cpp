#include "scenery/FenceLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/physics/BoxCollider.h>
#include <haul/render/RuntimeMesh.h>

#include "scenery/BuiltParts.h"
#include "scenery/GroundPath.h"
#include "scenery/MeshBuilder.h"
#include "scenery/Palette.h"

namespace {

using haul::Vec2;
using haul::Vec3;

// Each segment's look, in the segment's own frame (z along it, from `a` to `b`).
struct Segment {
  Vec2 a, b;
  float length() const { return glm::distance(a, b); }
  float yaw() const { return std::atan2(b.x - a.x, b.y - a.y); }
  Vec3 At(float t, float y) const {
    const Vec2 p = glm::mix(a, b, t);
    return Vec3(p.x, y, p.y);
  }
};

// A little variety along a hedge, the same every time it is built.
float Wobble(std::size_t i) {
  const auto h = static_cast<std::uint32_t>(i * 2654435761u);
  return static_cast<float>((h >> 16) % 1000) / 1000.0f - 0.5f;
}

// Posts at both ends unless a neighbour has put one there already.
void AddFence(scenery::MeshBuilder& m, scenery::MeshBuilder& wire, const Segment& s, float h, bool startPost,
              bool endPost) {
  const float length = s.length();
  const int bays = std::max(1, static_cast<int>(std::ceil(length / FenceLine::kPostSpacing)));
  for (int k = startPost ? 0 : 1; k <= (endPost ? bays : bays - 1); ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(bays);
    m.AddBox(s.At(t, h / 2 + 0.02f), Vec3(0.05f, h / 2 + 0.02f, 0.05f), s.yaw(), palette::kGalvanisedDark);
  }
  // Two rails along the posts, and between them a see-through panel that reads as wire mesh.
  const float mid = length / 2;
  for (const float y : {0.45f * h, 0.93f * h})
    m.AddBox(s.At(0.5f, y), Vec3(0.035f, 0.05f, mid), s.yaw(), palette::kGalvanised);
  wire.AddBox(s.At(0.5f, 0.5f * h + 0.05f), Vec3(0.008f, 0.43f * h, mid), s.yaw(), palette::kGalvanised);
}

void AddWall(scenery::MeshBuilder& m, const Segment& s, float h) {
  const float mid = s.length() / 2;
  m.AddBox(s.At(0.5f, h / 2), Vec3(0.15f, h / 2, mid), s.yaw(), palette::kConcrete);
  // A coping along the top and a plinth at the foot, a little proud of the face.
  m.AddBox(s.At(0.5f, h + 0.03f), Vec3(0.19f, 0.03f, mid), s.yaw(), palette::kConcreteDark);
  m.AddBox(s.At(0.5f, 0.1f), Vec3(0.17f, 0.1f, mid), s.yaw(), palette::kConcreteDark);
  // Panel joints every few metres.
  const int panels = std::max(1, static_cast<int>(std::round(s.length() / 4)));
  for (int k = 1; k < panels; ++k)
    m.AddBox(s.At(static_cast<float>(k) / static_cast<float>(panels), h / 2),
             Vec3(0.16f, h / 2 - 0.2f, 0.025f), s.yaw(), palette::kConcreteDark);
}

void AddHedge(scenery::MeshBuilder& m, const Segment& s, float h, std::size_t seed) {
  const float length = s.length();
  const int blocks = std::max(1, static_cast<int>(std::round(length / 1.25f)));
  const float half = length / static_cast<float>(blocks) / 2;
  for (int k = 0; k < blocks; ++k) {
    const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(blocks);
    const float w = Wobble(seed * 131 + static_cast<std::size_t>(k));
    const float top = h * (1 + 0.05f * w);
    const haul::Color c = w > 0 ? palette::kHedge : palette::kHedgeLight;
    m.AddBox(s.At(t, top / 2), Vec3(0.45f, top / 2, half), s.yaw(), c);
    // A softer crown on top, narrower and lighter, so the line does not read as a green wall.
    m.AddBox(s.At(t, top + 0.07f), Vec3(0.36f, 0.07f, half * 0.8f), s.yaw(), palette::kHedgeLight);
  }
}

}  // namespace

void FenceLine::Fields(haul::FieldTable<FenceLine>& t) {
  t.Field("points", &FenceLine::points)
      .Required()
      .Range(-1e5, 1e5)
      .Field("closed", &FenceLine::closed)
      .Enum("style", &FenceLine::style,
            {{"fence", static_cast<int>(Style::Fence)},
             {"wall", static_cast<int>(Style::Wall)},
             {"hedge", static_cast<int>(Style::Hedge)}});
  t.Field("height", &FenceLine::height)
      .Range(0, 20)
      .Rule("height",
            [](const FenceLine& f) {
              return f.height == 0 || f.height >= 0.5f ? std::string()
                                                       : "a line lower than 0.5 m keeps nothing in; give at "
                                                         "least 0.5, or 0 for the style's own";
            })
      .Rule("points", [](const FenceLine& f) {
        // The thickness only: corners are closed by the colliders' overlap, not cut.
        return scenery::CheckPath(scenery::GroundPath::From(f.points, f.closed), 0);
      });
}

float FenceLine::BuiltHeight() const {
  if (height > 0) return height;
  switch (style) {
    case Style::Wall:
      return 2.0f;
    case Style::Hedge:
      return 1.4f;
    case Style::Fence:
      break;
  }
  return 1.2f;
}

void FenceLine::Awake() {
  Build();
}

void FenceLine::Build() {
  const scenery::GroundPath path = scenery::GroundPath::From(points, closed);
  scenery::BuiltParts looks(object(), "FenceMesh");
  scenery::BuiltParts wires(object(), "FenceWire");
  scenery::BuiltParts solids(object(), "Fence");
  if (const std::string why = scenery::CheckPath(path, 0); !why.empty()) {
    // Only code setting the fields itself gets here (the loader refuses such a line); one that
    // has not given any points yet is still to come, not wrong.
    if (!points.empty())
      engine().log().Warning("FenceLine on \"" + object().Path() + "\": " + why + "; nothing built");
    return;
  }
  const float h = BuiltHeight();

  scenery::MeshBuilder mesh, wire;
  for (std::size_t i = 0; i < path.SegmentCount(); ++i) {
    const Segment s{path.SegmentStart(i), path.SegmentEnd(i)};
    switch (style) {
      case Style::Fence:
        AddFence(mesh, wire, s, h, i == 0, !path.closed || i + 1 < path.SegmentCount());
        break;
      case Style::Wall:
        AddWall(mesh, s, h);
        break;
      case Style::Hedge:
        AddHedge(mesh, s, h, i);
        break;
    }
    // The collider reaches half its thickness past each end, so neighbours overlap at a
    // corner and leave no gap on its outside.
    haul::SceneObject& part = solids.Next();
    const Vec2 mid = (s.a + s.b) * 0.5f;
    part.transform().localPosition = Vec3(mid.x, h / 2, mid.y);
    part.transform().localRotation = glm::angleAxis(s.yaw(), Vec3(0, 1, 0));
    auto& box = scenery::BuiltParts::Component<haul::BoxCollider>(part);
    box.size = Vec3(kColliderThickness, h, s.length() + kColliderThickness);
    box.center = Vec3(0);
    box.isTrigger = false;
    // Low grip: a rig scraping along the line slides rather than sticks.
    box.friction = 0.2f;
  }
  if (style == Style::Wall || style == Style::Hedge) {
    // A pillar (or a bush) on each corner hides the meeting of two segments.
    for (std::size_t i = 0; i < path.points.size(); ++i) {
      const Vec2 p = path.points[i];
      if (style == Style::Wall)
        mesh.AddBox(Vec3(p.x, h / 2 + 0.05f, p.y), Vec3(0.25f, h / 2 + 0.05f, 0.25f), 0,
                    palette::kConcreteDark);
      else
        mesh.AddBox(Vec3(p.x, h * 0.53f, p.y), Vec3(0.5f, h * 0.53f, 0.5f), 0.4f, palette::kHedge);
    }
  }
  auto& look = scenery::BuiltParts::Component<haul::RuntimeMesh>(looks.Next());
  look.material = haul::Material{};
  look.castShadows = true;
  mesh.ApplyTo(look);
  if (!wire.triangles().empty()) {
    auto& panel = scenery::BuiltParts::Component<haul::RuntimeMesh>(wires.Next());
    panel.material = haul::Material{};
    panel.material.color = haul::Color{1, 1, 1, 0.35f};
    panel.castShadows = false;
    wire.ApplyTo(panel);
  }
}

std::vector<Vec2> FenceLine::WorldPolygon() const {
  const scenery::GroundPath path = scenery::GroundPath::From(points, closed);
  std::vector<Vec2> out;
  out.reserve(path.points.size());
  for (const Vec2 p : path.points) {
    const Vec3 w = transform().TransformPoint(Vec3(p.x, 0, p.y));
    out.emplace_back(w.x, w.z);
  }
  return out;
}
