// The visible wheels: where they sit, how they steer and spin, the skid marks, and the
// trailer wheels' hold on the trailer's joint and brakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "haul/physics/ConfigurableJoint.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"
#include "support/TestWorld.h"
#include "trailer/k_EngancheCamion.h"
#include "truck/k_WheelAlignment.h"

namespace {

using haul::Quat;
using haul::Vec3;
using haul::testing::TestWorld;

// A cart standing on four wheels, two of them with visible wheels, and a wheel hanging in the
// air on a body turned 40 degrees, without gravity. The skid mark template waits switched off.
constexpr const char* kCarts = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Mark", "active": false, "components": [{"type": "destroyAfter", "destroyTime": 3}]},
  {"name": "Cart", "position": [0, 0.6, 0],
   "components": [{"type": "RigidBody", "mass": 1500}, {"type": "BoxCollider", "size": [1, 0.2, 2.4]}],
   "children": [
     {"name": "FrontLeft", "position": [-0.6, 0, 1], "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3}]},
     {"name": "FrontRight", "position": [0.6, 0, 1], "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3}]},
     {"name": "BackLeft", "position": [-0.6, 0, -1], "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3}]},
     {"name": "BackRight", "position": [0.6, 0, -1], "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3}]},
     {"name": "FrontModel", "components": [{"type": "k_WheelAlignment", "CorrespondingCollider": "Cart/FrontLeft", "SlipTemplate": "Mark"}]},
     {"name": "BackModel", "components": [{"type": "k_WheelAlignment", "CorrespondingCollider": "Cart/BackRight", "SlipTemplate": "Mark"}]}]},
  {"name": "Hanging", "position": [20, 10, 0], "rotation": [0, 40, 0],
   "components": [{"type": "RigidBody", "mass": 100, "useGravity": false}],
   "children": [
     {"name": "Wheel", "components": [{"type": "WheelCollider", "radius": 0.5, "suspensionDistance": 0.25, "wheelDampingRate": 0}]},
     {"name": "Model", "components": [{"type": "k_WheelAlignment", "CorrespondingCollider": "Hanging/Wheel", "SlipTemplate": "Mark"}]}]}
]})";

// Every test gets its own fixture and so its own freshly loaded world, which means spin, marks and
// velocities never carry over from one test to the next. The tests set colliders and bodies
// directly, run frames, then read what the k_WheelAlignment components did to the model objects.
class WheelAlignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.LoadText(kCarts)) << w.loader().lastError();
    // Thirty steps of 0.02 s are 0.6 s, so the height checks read a resting cart and not one still
    // dropping from its starting height.
    w.Run(30, 0.02f);  // settles on its springs
  }

  // Counts live marks among the root objects by the name a clone gets. The template is called
  // plain "Mark" and so is left out, and a destroyed mark that is still listed does not count.
  int Marks() {
    int n = 0;
    for (const auto& root : w.engine().roots())
      if (root->name() == "Mark(Clone)" && !root->destroyed()) ++n;
    return n;
  }
  // Spins the hanging wheel with one push and leaves it spinning.
  float SpinHangingWheel(float torque) {
    auto& wheel = w.Get<haul::WheelCollider>("Hanging/Wheel");
    // The torque acts for a single 0.02 s step. With no damping and no ground under the wheel the
    // speed then holds, so the returned rpm stays valid for the frames a test runs afterwards. The
    // push adds to whatever spin the wheel already has.
    wheel.motorTorque = torque;
    w.Run(1, 0.02f);
    wheel.motorTorque = 0;
    return wheel.rpm();
  }

  TestWorld w;
};

TEST_F(WheelAlignmentTest, SitsOnTheGroundOrHangsAtFullTravel) {
  for (const char* name : {"Cart/FrontModel", "Cart/BackModel"}) {
    // The collider is taken from the model's own reference, so each model is compared with the
    // wheel it follows: front left for one, back right for the other.
    const auto& wheel = *w.Get<k_WheelAlignment>(name).CorrespondingCollider;
    const Vec3 centre = wheel.transform().position();
    const Vec3 model = w.Object(name).transform().position();
    // The ground box is 1 m thick and centred at -0.5, so its top is at 0 and a wheel of radius
    // 0.4 has its centre at 0.4.
    EXPECT_NEAR(model.y, 0.4f, 1e-3f) << name << ": the ground's top plus the radius";
    EXPECT_NEAR(model.x, centre.x, 1e-3f);
    EXPECT_NEAR(model.z, centre.z, 1e-3f);
  }
  const Vec3 hanging = w.Object("Hanging/Model").transform().position();
  EXPECT_NEAR(hanging.x, 20, 1e-4f);
  // The body has no gravity and stays at height 10, and its 40 degree turn is about the vertical,
  // so the drop is straight down: 10 - 0.25 = 9.75.
  EXPECT_NEAR(hanging.y, 10 - 0.25f, 1e-4f) << "the centre less the whole travel";
  EXPECT_NEAR(hanging.z, 0, 1e-4f);
}

TEST_F(WheelAlignmentTest, SteersWithTheColliderAndSpinsAboutTheAxle) {
  auto& wheel = w.Get<haul::WheelCollider>("Hanging/Wheel");
  auto& model = w.Get<k_WheelAlignment>("Hanging/Model");
  wheel.steerAngle = 30;
  // The spin is set by hand while the wheel stands still, so the frame adds nothing to it and the
  // model is posed at exactly 90 degrees.
  model.RotationValue = 90;
  w.Run(1, 0.02f);
  const Quat body = w.Object("Hanging").transform().rotation();
  // The expected pose is body, then steering, then spin about the axle. Spin leaves the right
  // direction alone, so that one checks the steering; a quarter turn takes up (0, 1, 0) to (0, 0,
  // 1), which checks the spin and its sign.
  const Quat steer = glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0));
  const haul::Transform& t = w.Object("Hanging/Model").transform();
  // Steered 30 degrees right of the body's heading; the axle turns with the steering, and the
  // quarter turn of spin tips the wheel's top forward.
  EXPECT_LT(glm::distance(t.right(), body * steer * Vec3(1, 0, 0)), 1e-4f);
  EXPECT_LT(glm::distance(t.up(), body * steer * Vec3(0, 0, 1)), 1e-4f);
}

TEST_F(WheelAlignmentTest, SpinGrowsBySixDegreesPerRpmPerSecond) {
  // 7854 N m for 0.02 s on 2.5 kg m2 gives 7854 * 0.02 / 2.5 = 62.8 rad/s, which is 10 turns a
  // second or 600 rpm.
  const float rpm = SpinHangingWheel(7854);  // 2.5 kg m2 of wheel: 600 rpm
  ASSERT_NEAR(rpm, 600, 1);
  auto& model = w.Get<k_WheelAlignment>("Hanging/Model");
  // Read after the push, because the frame that spun the wheel up has already added its own share
  // of rotation.
  const float before = model.RotationValue;
  w.Run(1, 1.0f / 60);
  // One rpm is 360 degrees in 60 s, hence 6 degrees a second; over 1/60 s that is rpm * 6 / 60 =
  // rpm / 10.
  EXPECT_NEAR(model.RotationValue - before, rpm / 10, 1e-3f) << "at 600 rpm and 60 fps: 60 degrees a frame";
  // The wheel still turns at +600 rpm, so it takes twice the push the other way to bring it to
  // -600.
  const float back = SpinHangingWheel(-2 * 7854);
  ASSERT_NEAR(back, -600, 1);
  const float now = model.RotationValue;
  w.Run(3, 1.0f / 60);
  // Three frames at -60 degrees each make -180. The raw values are subtracted, so folding
  // RotationValue into a single turn could break this check.
  EXPECT_NEAR(model.RotationValue - now, 3 * back / 10, 1e-2f) << "backwards, it winds back without limit";
}

TEST_F(WheelAlignmentTest, SkidMarksBeyondASidewaysSlipOfOneAndAHalf) {
  auto& cart = w.Get<haul::RigidBody>("Cart");
  // Sliding to its right at v m/s with no rolling gives a sideways slip of v (taken against
  // 1 m/s), exactly.
  const auto slide = [&](float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Velocity is set again before every step, since tyre friction and gravity would otherwise
      // change it; clearing the angular velocity keeps the cart from turning, which would alter
      // the slip at each wheel.
      cart.velocity = Vec3(speed, 0, 0);
      cart.angularVelocity = Vec3(0);
      w.Run(1, 0.02f);
    }
  };
  slide(1.5f, 5);
  EXPECT_EQ(Marks(), 0) << "exactly 1.5 is not beyond";
  slide(-1.5f, 5);
  EXPECT_EQ(Marks(), 0);

  // The cart has four colliders but only two models, and marks come from the models, so one frame
  // leaves two.
  slide(1.51f, 1);
  EXPECT_EQ(Marks(), 2) << "one per wheel per frame";
  // Two frames with two wheels add four marks to the earlier two. Only 0.06 s have passed since
  // the first, so none has expired yet.
  slide(-1.6f, 2);
  ASSERT_EQ(Marks(), 6) << "either way";
  for (const auto& root : w.engine().roots()) {
    if (root->name() != "Mark(Clone)") continue;
    // The template is inactive, so this shows that each copy is switched on when it is laid.
    EXPECT_TRUE(root->activeSelf());
    EXPECT_NEAR(root->transform().position().y, 0, 1e-3f) << "at the contact";
    EXPECT_EQ(root->transform().rotation(), Quat(1, 0, 0, 0));
  }
  EXPECT_FALSE(w.Object("Mark").activeSelf()) << "the template itself stays switched off";

  // 151 steps of 0.02 s are 3.02 s, just past the lifetime of even the newest mark. The cart is no
  // longer pushed, so it has to lay no new ones meanwhile.
  w.Run(151, 0.02f);
  EXPECT_EQ(Marks(), 0) << "each mark goes after its three seconds";
}

TEST_F(WheelAlignmentTest, NoMarksInTheAir) {
  auto& body = w.Get<haul::RigidBody>("Hanging");
  for (int i = 0; i < 5; ++i) {
    // The body is turned 40 degrees, so about 30 * cos 40 = 23 m/s of this runs along the axle,
    // far beyond 1.5. Only the lack of ground contact can keep the marks away.
    body.velocity = Vec3(30, 0, 0);
    w.Run(1, 0.02f);
  }
  EXPECT_EQ(Marks(), 0);
}

// A trailer standing apart with its joint, one wheel, and the truck's wheel whose spin shows
// on the trailer's wheel while hitched.
constexpr const char* kTrailer = R"({"objects": [
  {"name": "TruckWheelStand", "position": [0, 10, 5],
   "components": [{"type": "RigidBody", "mass": 100, "useGravity": false}],
   "children": [{"name": "Wheel", "components": [{"type": "WheelCollider", "wheelDampingRate": 0}]}]},
  {"name": "Coupling", "components": [{"type": "k_EngancheCamion"}]},
  {"name": "Acoplado", "position": [0, 10, 0],
   "components": [{"type": "RigidBody", "mass": 100, "useGravity": false}, {"type": "ConfigurableJoint"}],
   "children": [
     {"name": "Wheel", "components": [{"type": "WheelCollider", "wheelDampingRate": 0}]},
     {"name": "Model", "components": [{"type": "k_WheelAlignment", "CorrespondingCollider": "Acoplado/Wheel",
       "CorrespondingColliderRotation": "TruckWheelStand/Wheel", "cfgJoint": "Acoplado",
       "acoplado": true, "engancheAcoplado": "Coupling"}]}]}
]})";

// Runs one world through three states in turn: unhitched, hitched, then no longer flagged as a
// trailer wheel. Each stage starts from the joint, brake and spin the previous one left, so the
// order matters. The two wheels turn in opposite directions, so the sign of the change in
// RotationValue tells whose spin was used.
TEST(WheelAlignmentTrailer, HitchStateSetsTheJointTheBrakeAndWhoseSpinShows) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kTrailer)) << w.loader().lastError();
  auto& own = w.Get<haul::WheelCollider>("Acoplado/Wheel");
  auto& towing = w.Get<haul::WheelCollider>("TruckWheelStand/Wheel");
  auto& joint = w.Get<haul::ConfigurableJoint>("Acoplado");
  auto& model = w.Get<k_WheelAlignment>("Acoplado/Model");
  auto& coupling = w.Get<k_EngancheCamion>("Coupling");
  // The towing wheel spins forwards; the trailer's own is driven backwards, harder than its
  // brake holds.
  towing.motorTorque = 100;
  own.motorTorque = -3000;
  // Starts locked so that finding it free after the frame proves the component wrote it.
  joint.zMotion = haul::JointMotion::Locked;
  float before = model.RotationValue;
  w.Run(1, 0.02f);
  EXPECT_EQ(model.CorrespondingColliderRotation, &towing) << "a trailer wheel keeps the one the scene names";
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Free) << "unhitched";
  EXPECT_EQ(own.brakeTorque, 1000);
  ASSERT_LT(own.rpm(), 0);
  // The rpm is read after the frame although the wheel was still speeding up in it: the model adds
  // its rotation after the physics step, from the new speed, at 6 degrees a second per rpm for
  // 0.02 s.
  EXPECT_NEAR(model.RotationValue - before, own.rpm() * 6 * 0.02f, 1e-3f) << "its own wheel's spin";

  // Only the coupling's flag changes. The model looks at it each frame, so the next one already
  // locks the joint and switches to the towing wheel.
  coupling.enganchado = true;
  before = model.RotationValue;
  w.Run(1, 0.02f);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Locked) << "hitched";
  ASSERT_GT(towing.rpm(), 0);
  EXPECT_NEAR(model.RotationValue - before, towing.rpm() * 6 * 0.02f, 1e-3f) << "the towing wheel's spin";
  // The 1000 from the unhitched stage is cleared by hand, so a hitched frame that still applied
  // the brake would show here.
  own.brakeTorque = 0;
  w.Run(1, 0.02f);
  EXPECT_EQ(own.brakeTorque, 0) << "hitching leaves the brake alone";

  // The coupling still says hitched at this point, which is what makes the free joint and the
  // brake below depend on this flag alone.
  model.acoplado = false;  // a joint but not a trailer wheel: unhitched, whatever the coupling says
  before = model.RotationValue;
  w.Run(1, 0.02f);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Free);
  EXPECT_EQ(own.brakeTorque, 1000);
  EXPECT_NEAR(model.RotationValue - before, own.rpm() * 6 * 0.02f, 1e-3f);
}

TEST(WheelAlignmentTrailer, EveryOtherWheelSpinsByItsOwnCollider) {
  TestWorld w;
  std::string scene = kTrailer;
  // The 16 characters are the length of the text searched for, value included. The scene still
  // names the truck's wheel as the rotation source, so the check below shows that it is replaced
  // by the model's own collider.
  scene.replace(scene.find("\"acoplado\": true"), 16, "\"acoplado\": false");
  ASSERT_TRUE(w.LoadText(scene)) << w.loader().lastError();
  w.Run(1);
  EXPECT_EQ(w.Get<k_WheelAlignment>("Acoplado/Model").CorrespondingColliderRotation,
            &w.Get<haul::WheelCollider>("Acoplado/Wheel"));
}

// Each of these files used to crash the game with a null reference in the frame pass; each is
// now refused with one line that says where.
TEST(WheelAlignmentFiles, AYardWhoseWheelsCannotFollowIsRefused) {
  // Each case changes one place in the real yard scene, so the refusal can be put down to that
  // edit.
  const std::string yard = haul::testing::AssetText("scenes/level_0.json");
  using haul::testing::Edited;
  using haul::testing::RootPath;
  const std::string trailer = RootPath("level_0", "Acoplado");
  const std::string tyre =
      "field \"engancheAcoplado\" of k_WheelAlignment on \"Acoplado/Upright/TyreFrontLeft\": ";
  struct Case {
    std::string json;
    std::string line;
  };
  // Where a field is null, the message leads to that field's own path; where the key is left out,
  // there is no such path and it stops at the trailer object. In the paths "~1" is the JSON
  // Pointer escape for the slash in "Upright/TyreFrontLeft".
  const Case cases[] = {
      {Edited(yard, R"("engancheAcoplado": "Truck/Hitch")", R"("engancheAcoplado": null)"),
       "level_0.json: " + trailer + "/overrides/Upright~1TyreFrontLeft/k_WheelAlignment/engancheAcoplado: " +
           tyre + "a trailer wheel with a joint needs its coupling"},
      {Edited(yard, R"("engancheAcoplado": "Truck/Hitch", )", ""),
       "level_0.json: " + trailer + ": " + tyre + "a trailer wheel with a joint needs its coupling"},
      {Edited(yard, R"("CorrespondingColliderRotation": "Truck/BackLeftWheel")",
              R"("CorrespondingColliderRotation": null)"),
       trailer +
           "/overrides/Upright~1TyreFrontLeft/k_WheelAlignment/CorrespondingColliderRotation: field "
           "\"CorrespondingColliderRotation\" of k_WheelAlignment on \"Acoplado/Upright/TyreFrontLeft\": a "
           "trailer wheel "
           "with a joint needs the wheel whose spin it shows"},
      {Edited(yard, R"("Hitch": {)",
              R"("TyreBackRight": {"k_WheelAlignment": {"CorrespondingCollider": null}}, "Hitch": {)"),
       "level_0.json: " + RootPath("level_0", "Truck") +
           "/overrides/TyreBackRight/k_WheelAlignment/CorrespondingCollider: field "
           "\"CorrespondingCollider\" of k_WheelAlignment on \"Truck/TyreBackRight\": required, and may not "
           "be "
           "empty"},
  };
  TestWorld world;
  for (const auto& c : cases) {
    EXPECT_FALSE(world.LoadText(c.json, "level_0")) << c.line;
    // The expected line only has to occur somewhere in the error, so text around it does not
    // matter.
    EXPECT_NE(world.loader().lastError().find(c.line), std::string::npos)
        << "expected " << c.line << "\n     got " << world.loader().lastError();
  }
}

// What is gone at run time: a wheel with nothing to follow stays put; a trailer wheel whose
// coupling is gone counts as unhitched; one whose towing wheel is gone shows its own spin.
TEST(WheelAlignmentTrailer, WhatIsGoneAtRunTimeIsSurvived) {
  // Takes things away one after another: the towing wheel, the coupling, then the followed
  // collider. Each stage runs without what the earlier ones removed.
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kTrailer)) << w.loader().lastError();
  auto& own = w.Get<haul::WheelCollider>("Acoplado/Wheel");
  auto& joint = w.Get<haul::ConfigurableJoint>("Acoplado");
  auto& model = w.Get<k_WheelAlignment>("Acoplado/Model");
  // Hitched first, so that the joint is locked and the later change to free can only come from
  // losing the coupling.
  w.Get<k_EngancheCamion>("Coupling").enganchado = true;
  w.Run(1, 0.02f);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Locked);

  w.engine().Destroy(&w.Object("TruckWheelStand"));
  // The reference reads as null straight after Destroy, before another frame has run.
  EXPECT_EQ(model.CorrespondingColliderRotation, nullptr);
  own.motorTorque = 3000;
  // A few frames of torque get the trailer's wheel turning, so the spin compared below is not
  // simply zero on both sides.
  w.Run(3, 0.02f);
  float before = model.RotationValue;
  w.Run(1, 0.02f);
  EXPECT_NEAR(model.RotationValue - before, own.rpm() * 6 * 0.02f, 1e-3f)
      << "its own spin, once the other is gone";

  w.engine().Destroy(&w.Object("Coupling"));
  // Cleared so that the 1000 found after the next frame must have been applied in that frame.
  own.brakeTorque = 0;
  w.Run(1, 0.02f);
  EXPECT_EQ(joint.zMotion, haul::JointMotion::Free) << "no coupling: unhitched";
  EXPECT_EQ(own.brakeTorque, 1000);

  w.engine().Destroy(&w.Object("Acoplado/Wheel"));
  const Vec3 kept = w.Object("Acoplado/Model").transform().position();
  w.Run(2, 0.02f);
  // Compared exactly, not within a tolerance: with no collider to follow, the model must not be
  // moved at all.
  EXPECT_EQ(w.Object("Acoplado/Model").transform().position(), kept);

  haul::SceneObject* loose = w.engine().CreateObject("Loose");
  // Added from code, the component skips the scene loader's checks and has no collider, joint or
  // coupling set. There is nothing to compare afterwards; the test only needs the two frames to
  // complete.
  loose->AddComponent<k_WheelAlignment>()->acoplado = true;
  w.Run(2, 0.02f);
}

}  // namespace
