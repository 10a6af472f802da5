#pragma once

#include <vector>

#include <haul/core/Behaviour.h>
#include <haul/core/Math.h>
#include <haul/scene/FieldTable.h>

// A fence, wall or hedge along a line of points that keeps the rig in the level. Each
// segment gets a solid box collider on a child object named "Fence" over its whole length
// and height, thick enough that a truck at full speed cannot pass through it between two
// physics steps; the look is built as one mesh on a child object.
class FenceLine : public haul::BehaviourOf<FenceLine> {
 public:
  enum class Style { Fence, Wall, Hedge };

  std::vector<haul::Vec2> points;  // [x, z] in the object's space, at least two
  bool closed = true;              // back to the first point
  Style style = Style::Fence;
  float height = 0;  // metres; 0 is the style's own (fence 1.2, wall 2, hedge 1.4)

  // The collider's thickness: 25 cm deeper than the 0.3 m a truck at 15 m/s covers in one
  // 0.02 s step.
  static constexpr float kColliderThickness = 0.55f;
  static constexpr float kPostSpacing = 2.5f;  // metres, at most

  static void Fields(haul::FieldTable<FenceLine>& t);

  void Awake() override;
  void Build();

  // The line's points in world x/z, in order (a closed line does not repeat its first).
  std::vector<haul::Vec2> WorldPolygon() const;
  // The height the line is built to: `height`, or the style's own when that is 0.
  float BuiltHeight() const;
};
