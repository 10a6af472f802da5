#pragma once

#include <cstdint>
#include <vector>

#include <haul/core/Math.h>
#include <haul/render/RuntimeMesh.h>

#include "scenery/GroundPath.h"

namespace scenery {

// Gathers flat-shaded pieces (quads, boxes, bands over the ground) into the lists of a
// RuntimeMesh, each face wound so that it faces the way its normal says.
class MeshBuilder {
 public:
  // A flat four-cornered face, corners in order round it. A corner repeated makes it a
  // triangle; a face of no area adds nothing.
  void AddQuad(const haul::Vec3 (&corners)[4], haul::Vec3 normal, haul::Color color,
               const haul::Vec2 (&uvs)[4] = kNoUVs);
  // A box of half-extents `half` round `centre`, turned `yaw` radians about y (its local +z
  // then points along (sin yaw, 0, cos yaw)); `bottom` false leaves out the face underneath.
  void AddBox(haul::Vec3 centre, haul::Vec3 half, float yaw, haul::Color color, bool bottom = false);
  // The band between lateral offsets `from` and `to` (metres, to the left of the path's way
  // where positive) at height `y`, facing up. Bends are round on the outside and mitred on
  // the inside, so the band has neither gaps nor folds where the path turns. Texture u runs
  // across it from `from` to `to`, v along it in widths.
  void AddBand(const GroundPath& path, float from, float to, float y, haul::Color color);
  // Upright faces from `y` down to the ground along the band's outer edges at `from` and `to`.
  void AddBandSides(const GroundPath& path, float from, float to, float y, haul::Color color);

  void ApplyTo(haul::RuntimeMesh& mesh) const;

  const std::vector<haul::Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }

 private:
  static constexpr haul::Vec2 kNoUVs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, haul::Vec3 normal);

  std::vector<haul::Vec3> vertices_;
  std::vector<haul::Vec3> normals_;
  std::vector<haul::Vec2> uvs_;
  std::vector<haul::Color> colors_;
  std::vector<std::uint32_t> triangles_;
};

// Where a band's edge at lateral offset `offset` runs: one point per cross-section of the
// path, the same sections for every offset so that edges at different offsets pair up.
struct BandSection {
  haul::Vec2 centre;
  haul::Vec2 normal;  // unit, to the left of the way
  bool innerMitre;    // the section is part of a bend: offsets on its inside meet in a point
  haul::Vec2 mitre;   // for those, the offset-1 point of the inner corner, relative to centre
  float along;        // metres along the path
};
std::vector<BandSection> Sections(const GroundPath& path);
// The point of section `s` at lateral offset `offset`.
haul::Vec2 SectionPoint(const BandSection& s, float offset);

}  // namespace scenery
