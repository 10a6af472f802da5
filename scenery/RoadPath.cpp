/*
 * Turns a line of points into up to two meshes: the asphalt with its sides, and the painted lines
 * together in a second one. Build checks the path, gathers bands in a MeshBuilder for each mesh
 * and copies them over with ApplyTo once they are complete. The road's own colours go on the
 * materials, while the vertices carry only white or grey. Awake runs Build once, so code that
 * changes fields later has to call Build itself.
 */
#include "scenery/RoadPath.h"

#include <string>

#include <haul/core/Engine.h>
#include <haul/core/SceneObject.h>
#include <haul/render/RuntimeMesh.h>

#include "scenery/BuiltParts.h"
#include "scenery/GroundPath.h"
#include "scenery/MeshBuilder.h"

void RoadPath::Fields(haul::FieldTable<RoadPath>& t) {
  t.Field("points", &RoadPath::points)
      .Required()
      .Range(-1e5, 1e5)
      .Field("width", &RoadPath::width)
      .Range(1, 100)
      .Field("closed", &RoadPath::closed)
      .Field("edgeLines", &RoadPath::edgeLines)
      .Enum("centreLine", &RoadPath::centreLine,
            {{"none", static_cast<int>(CentreLine::None)},
             {"dashed", static_cast<int>(CentreLine::Dashed)},
             {"solid", static_cast<int>(CentreLine::Solid)}});
  t.Field("color", &RoadPath::color)
      .Field("lineColor", &RoadPath::lineColor)
      .Field("layer", &RoadPath::layer)
      .Range(0, 4)
      .Rule("points", [](const RoadPath& r) {
        // The same check with the same half width as in Build, so a path refused here would be
        // refused there too.
        return scenery::CheckPath(scenery::GroundPath::From(r.points, r.closed), r.width / 2);
      });
}

void RoadPath::Awake() {
  Build();
}

void RoadPath::Build() {
  const scenery::GroundPath path = scenery::GroundPath::From(points, closed);
  scenery::BuiltParts surfaces(object(), "RoadSurface");
  scenery::BuiltParts markings(object(), "RoadMarkings");
  if (const std::string why = scenery::CheckPath(path, width / 2); !why.empty()) {
    // Only code setting the fields itself gets here (the loader refuses such a line); one that
    // has not given any points yet is still to come, not wrong.
    if (!points.empty())
      engine().log().Warning("RoadPath on \"" + object().Path() + "\": " + why + "; nothing built");
    return;
  }
  const float half = width / 2;
  // Layer 0 lies at 0.02 and layer 1 at 0.024. The lift of the markings has to stay below the
  // layer step: layer 0's lines, at 0.021, are then still covered by a crossing road on layer 1.
  const float y = kHeight + kLayerStep * static_cast<float>(layer);

  scenery::MeshBuilder asphalt;
  asphalt.AddBand(path, -half, half, y, haul::Color{1, 1, 1, 1});
  asphalt.AddBandSides(path, -half, half, y, haul::Color{0.8f, 0.8f, 0.8f, 1});
  auto& surface = scenery::BuiltParts::Component<haul::RuntimeMesh>(surfaces.Next());
  surface.material = haul::Material{};
  surface.material.color = color;
  surface.castShadows = false;
  asphalt.ApplyTo(surface);

  scenery::MeshBuilder lines;
  const haul::Color white{1, 1, 1, 1};
  const float lineY = y + kMarkingLift;
  if (edgeLines) {
    // At the default width of 7 the left line runs from 3.15 to 3.3, and the right one mirrors it
    // from -3.3 to -3.15.
    const float outer = half - kEdgeInset, inner = outer - kLineWidth;
    lines.AddBand(path, inner, outer, lineY, white);
    lines.AddBand(path, -outer, -inner, lineY, white);
  }
  if (centreLine == CentreLine::Solid) {
    lines.AddBand(path, -kLineWidth / 2, kLineWidth / 2, lineY, white);
  } else if (centreLine == CentreLine::Dashed) {
    // Each dash is a path of its own, so it gets its own band.
    for (const scenery::GroundPath& dash : scenery::Dashes(path, kDash, kGap))
      lines.AddBand(dash, -kLineWidth / 2, kLineWidth / 2, lineY, white);
  }
  // With no lines wanted, this leaves before a markings part is asked for.
  if (lines.triangles().empty()) return;
  auto& marking = scenery::BuiltParts::Component<haul::RuntimeMesh>(markings.Next());
  marking.material = haul::Material{};
  marking.material.color = lineColor;
  marking.castShadows = false;
  lines.ApplyTo(marking);
}
