#pragma once

#include <cstdint>
#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/scene/FieldTable.h>

#include "scenery/Palette.h"

// A road painted over the ground along a line of points: an asphalt band with white edge
// lines and a centre line, built as meshes on child objects when it wakes. It is only paint:
// it has no collider, so a load that falls off lands on the ground ("Terrain") underneath.
class RoadPath : public haul::BehaviourOf<RoadPath> {
 public:
  enum class CentreLine { None, Dashed, Solid };

  std::vector<haul::Vec2> points;  // [x, z] in the object's space, at least two
  float width = 7;                 // metres
  bool closed = false;             // a loop, such as a roundabout, back to the first point
  bool edgeLines = true;           // a white line just inside each edge
  CentreLine centreLine = CentreLine::Dashed;
  haul::Color color = palette::kAsphalt;
  haul::Color lineColor = palette::kMarking;
  // Where roads cross, the one on the higher layer is drawn over the other.
  std::int32_t layer = 0;

  // The asphalt's height over the object, its markings' over the asphalt, and the lines.
  static constexpr float kHeight = 0.02f;
  static constexpr float kLayerStep = 0.004f;
  static constexpr float kMarkingLift = 0.001f;
  static constexpr float kLineWidth = 0.15f;
  static constexpr float kEdgeInset = 0.2f;  // from the road's edge to its edge line
  static constexpr float kDash = 3;
  static constexpr float kGap = 5;

  static void Fields(haul::FieldTable<RoadPath>& t);

  void Awake() override;

  // Builds (or builds again, after the fields changed) the meshes.
  void Build();
};
