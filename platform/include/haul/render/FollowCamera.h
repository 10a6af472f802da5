#pragma once

#include <cstdint>
#include <vector>

#include "haul/core/Behaviour.h"
#include "haul/core/Transform.h"
#include "haul/render/DrawnBounds.h"
#include "haul/scene/FieldTable.h"

namespace haul {

class ConfigurableJoint;

// Keeps its object (a camera) behind a target at a follow distance and a height above it,
// looking at the target. Height and heading ease towards the target's rather than snapping,
// so the view swings smoothly after a turning vehicle. Runs after the frame's movement.
//
// It can frame more than the target: a second object while a joint holds the two together
// (a hitched trailer) or while it is near the target (a trailer about to be hitched), and
// the ground the framed objects will cover in the next `lookAhead` seconds at their present
// speed, forwards or backwards. While the second object counts the camera also rises by
// `alsoFrameRise`, to look down over both. Framing keeps the camera's orientation: it aims
// at the middle of what it frames and stands back along its line of sight until all of it
// is in the middle of the picture, clear of the driving controls in the lower corners, and
// never comes nearer the target than unframed. The framing eases too, so nothing jumps as
// the second object comes near or is hitched, or as the speed changes.
class FollowCamera : public BehaviourOf<FollowCamera> {
 public:
  static void Fields(FieldTable<FollowCamera>& t);

  Transform* target = nullptr;
  float distance = 10;             // metres behind the target, along the ground
  float height = 5;                // metres above the target
  float heightDamping = 2;         // 1/s: share of the height difference closed per second
  float rotationDamping = 3;       // 1/s: the same for the heading
  Transform* alsoFrame = nullptr;  // framed with the target while joined to it or near it
  float alsoFrameReach = 5;        // metres between the two origins within which it counts in
                                   // full; unjoined, it fades out by one and a half times that
  float alsoFrameRise = 0;         // metres added to the height while it counts in full, in
                                   // proportion while it fades
  float lookAhead = 0;             // seconds of travel kept in view; 0: none
  float framingDamping = 1.5f;     // 1/s: share of the framing's change made per second

  void Start() override { Snap(); }  // a level opens with the camera in place
  void OnEnable() override;
  void LateUpdate() override;
  // Puts the camera where it is heading at once, without easing (a level's first frame).
  void Snap();

  // How much the second object counts now, from 0 (not at all) to 1 (in full).
  float alsoFrameWeight() const;

 private:
  // Where a framed object has moved over the last frames, for where it is going.
  struct Motion {
    Vec3 last{0, 0, 0};
    Vec3 velocity{0, 0, 0};  // m/s, smoothed
    bool known = false;      // `last` is a position of this object

    void Track(Vec3 now, float dt);
  };
  // The unframed view for a heading and an eye height: the line of sight from the eye behind
  // the target to the target.
  struct View {
    Vec3 eye, forward, right, up;
    float range;  // metres from the eye to the target
  };
  struct Framing {
    Vec3 aimOffset{0, 0, 0};  // from the target to the point looked at
    float extraRange = 0;     // metres more from that point back to the eye than from the
                              // target back to the unframed eye
  };

  float EyeHeight(float weight) const;  // where the eye's height eases to
  View ViewFor(float heading, float eyeY) const;
  Framing WantedFraming(const View& view, float weight) const;
  void Place(const View& view);

  float eyeY_ = 0;  // the eye's height before framing, eased as `height` asks
  Motion targetMotion_, alsoMotion_;
  Framing framing_;

  // What the framing asks every frame, kept between frames. It is keyed to the objects
  // and the scene's make-up, so a copy of the camera may start with it.
  struct Joints {
    const SceneObject* object = nullptr;
    std::uint64_t sceneChanges = 0;
    bool listed = false;
    std::vector<const ConfigurableJoint*> list;
    // The enabled or disabled joints below an active `o`, listed again when the scene changed.
    const std::vector<const ConfigurableJoint*>& Of(const SceneObject& o);
  };
  mutable DrawnBoundsCache targetBounds_, alsoBounds_;
  mutable Joints targetJoints_, alsoJoints_;
};

}  // namespace haul
