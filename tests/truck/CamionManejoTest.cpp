// The truck's drivetrain on a truck hanging in the air: which wheels get what torque, the
// speed caps, brakes and steering, the gear searches, the engine pitch, the back panel and
// what a contact does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haul/audio/AudioSource.h"
#include "haul/physics/Collision.h"
#include "haul/physics/RigidBody.h"
#include "haul/physics/WheelCollider.h"
#include "haul/render/ScreenText.h"
#include "haul/render/WorldText.h"
#include "level/k_LevelManager.h"
#include "support/TestWorld.h"
#include "support/WrittenAssets.h"
#include "truck/k_CamionManejo.h"

namespace {

using haul::WheelCollider;
using haul::testing::AssetText;
using haul::testing::Edited;
using haul::testing::RootPath;
using haul::testing::TestWorld;

// Ten metres up without gravity, its wheels touch nothing: they spin only from torque, and
// keep spinning (no bearing damping) once it stops.
constexpr const char* kHangingTruck = R"({"objects": [
  {"prefab": "DrivingControls", "name": "GUIGameControls"},
  {"name": "Result", "components": [{"type": "ScreenText"}]},
  {"name": "LevelManager", "components": [{"type": "k_LevelManager", "resultLabel": "Result"}]},
  {"name": "Truck", "position": [0, 10, 0],
   "components": [
     {"type": "RigidBody", "mass": 1000, "useGravity": false},
     {"type": "AudioSource", "clip": "engine", "loop": true},
     {"type": "k_CamionManejo", "levelManager": "LevelManager", "CenterOfMass": "Truck/Weight",
      "pano": "Truck/Panel", "FrontLeftWheel": "Truck/FL", "FrontRightWheel": "Truck/FR",
      "backLeftWheel": "Truck/BL", "backRightWheel": "Truck/BR", "volante": "GUIGameControls/lastik",
      "pedalAcelerador": "GUIGameControls/gaz", "pedalFreno": "GUIGameControls/fren",
      "palancaCambios": "GUIGameControls/kol", "CrashSound": "crash", "GearRatio": [4, 2, 1]}],
   "children": [
     {"name": "Weight", "position": [0, -0.4, 0.25]},
     {"name": "Panel", "components": [{"type": "WorldText", "text": "from the scene"}]},
     {"name": "FL", "position": [-1, 0, 1.5], "components": [{"type": "WheelCollider", "wheelDampingRate": 0}]},
     {"name": "FR", "position": [1, 0, 1.5], "components": [{"type": "WheelCollider", "wheelDampingRate": 0}]},
     {"name": "BL", "position": [-1, 0, -1.5], "components": [{"type": "WheelCollider", "wheelDampingRate": 0}]},
     {"name": "BR", "position": [1, 0, -1.5], "components": [{"type": "WheelCollider", "wheelDampingRate": 0}]}]}
]})";

// Loads the hanging truck afresh for each test. The accessors look their component up by path on
// each call instead of keeping it, so a test that destroys an object must not call the accessor
// for it afterwards.
class CamionManejoTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(w); }
  // A fatal assertion leaves just the function it stands in. As SetUp is the caller, gtest then
  // skips the test body, so the lookups below do not run on a world that failed to load.
  static void Load(TestWorld& world) {
    ASSERT_TRUE(world.LoadText(kHangingTruck, "level_1")) << world.loader().lastError();
    world.Run(1);  // starts everything; too short for a physics step
  }

  k_CamionManejo& truck() { return w.Get<k_CamionManejo>("Truck"); }
  haul::RigidBody& body() { return w.Get<haul::RigidBody>("Truck"); }
  haul::AudioSource& sound() { return w.Get<haul::AudioSource>("Truck"); }
  k_PedalAcelerador& gas() { return w.Get<k_PedalAcelerador>("GUIGameControls/gaz"); }
  k_PedalFreno& brake() { return w.Get<k_PedalFreno>("GUIGameControls/fren"); }
  k_PalancaCambios& lever() { return w.Get<k_PalancaCambios>("GUIGameControls/kol"); }
  // The order is front left, front right, back left, back right, and the expected torque lists
  // rely on it: the first two entries are the front axle. The pointers come from the truck's own
  // fields, so they are null once a wheel is destroyed.
  std::vector<WheelCollider*> wheels() {
    k_CamionManejo& t = truck();
    return {t.FrontLeftWheel, t.FrontRightWheel, t.backLeftWheel, t.backRightWheel};
  }
  std::vector<float> MotorTorques() {
    std::vector<float> out;
    for (WheelCollider* wheel : wheels()) out.push_back(wheel->motorTorque);
    return out;
  }

  // One physics step of the drivetrain alone, with the pedals as given: the controls' own
  // frame pass would read them from the input.
  void Step(int forward, int braking = 0) {
    // Calling FixedUpdate directly runs no physics, so the body's velocity and the wheels' spin
    // stay exactly as the test set them. The pedals hold plain values that the drivetrain reads in
    // this call.
    gas().forward = forward;
    brake().brake = braking;
    truck().FixedUpdate();
  }

  // Gives every wheel the same spin: a short push on all four, then none. The drivetrain
  // stays out of it.
  void SpinWheels(float torque) {
    // An enabled drivetrain would write its own motorTorque in the same physics step and undo the
    // push.
    truck().SetEnabled(false);
    for (WheelCollider* wheel : wheels()) wheel->motorTorque = torque;
    // One frame is shorter than a physics step, so frames run until the step count moves. That
    // makes the push last one step, and equal torques give equal spins. The spin adds to what the
    // wheels already have: 400 followed by -800 ends at the speed of 400, backwards.
    const auto steps = w.physics().stepCount();
    while (w.physics().stepCount() == steps) w.Run(1);
    // Must come before any further step, or the wheels would go on gaining speed. Without damping
    // they then hold their rpm, which lets a test read it once and use it as a unit.
    for (WheelCollider* wheel : wheels()) wheel->motorTorque = 0;
    truck().SetEnabled(true);
  }

  TestWorld w;
};

// Checks the torque formula gear by gear. With the ratios 4, 2 and 1 the shared 800 becomes 200,
// 400 and 800 on each wheel, so a higher gear index pulls harder. The wheels do not spin here, so
// no gear search can move CurrentGear away from the value under test.
TEST_F(CamionManejoTest, ForwardDrivesAllFourWheelsThroughTheGear) {
  k_CamionManejo& t = truck();
  const struct {
    int gear;
    int forward;
    float torque;  // 2 x 400 / ratio x forward
  } cases[] = {{0, 1, 200}, {1, 1, 400}, {2, 1, 800}, {2, 0, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    t.CurrentGear = c.gear;
    Step(c.forward);
    EXPECT_EQ(MotorTorques(), std::vector<float>(4, c.torque))
        << "gear " << c.gear << ", forward " << c.forward;
    EXPECT_EQ(t.CurrentGear, c.gear) << "a truck at rest keeps its gear";
  }
}

// Reverse writes the rear pair and leaves the front pair alone, so what the front shows depends on
// the step before. The test walks through that history, and the order of its steps matters.
TEST_F(CamionManejoTest, ReverseDrivesTheRearOnlyAndTheFrontKeepsItsLastTorque) {
  k_CamionManejo& t = truck();
  t.CurrentGear = 1;
  Step(1);
  EXPECT_EQ(MotorTorques(), std::vector<float>(4, 400));

  // The front wheels still carry 400 from the forward step above, which is how the next check can
  // tell "not written" from "written as 0".
  lever().palancaReversa = true;
  Step(1);
  EXPECT_EQ(MotorTorques(), (std::vector<float>{400, 400, -600, -600})) << "400 / 2 x -3 at the rear";
  Step(0);
  EXPECT_EQ(MotorTorques(), (std::vector<float>{400, 400, 0, 0})) << "the front is not written in reverse";

  // Reverse has its own cap of 3 m/s, half the forward one. Going over it is the one reverse case
  // here that writes the front wheels too.
  body().velocity = haul::Vec3(0, 0, -3.01f);
  Step(1);
  EXPECT_EQ(MotorTorques(), std::vector<float>(4, 0)) << "the reverse cap clears all four";
  // Back at the cap the rear drives again, while the front keeps the 0 that the capped step left
  // there, not the earlier 400.
  body().velocity = haul::Vec3(0, 0, -3);
  Step(1);
  EXPECT_EQ(MotorTorques(), (std::vector<float>{0, 0, -600, -600})) << "3 m/s is not above the cap";

  // The velocity is still 3 m/s backwards, which is under the forward cap of 6, so the next step
  // drives all four again.
  lever().palancaReversa = false;
  Step(1);
  EXPECT_EQ(MotorTorques(), std::vector<float>(4, 400));
}

// The cap compares the length of the velocity vector, not the speed along the truck. For the
// sideways case that is the root of 4 x 4 + 4.5 x 4.5 = 36.25, about 6.02, although neither part
// reaches 6 alone. The last row drives again after capped ones, so the cap leaves no state behind.
TEST_F(CamionManejoTest, SpeedCapsTakeTheWholeVelocity) {
  // Gear 2 has the ratio 1, so an uncapped step gives the full 800.
  truck().CurrentGear = 2;
  const struct {
    haul::Vec3 velocity;
    float torque;
    const char* what;
  } cases[] = {
      {{0, 0, 6}, 800, "exactly at the cap"}, {{0, 0, 6.01f}, 0, "just above"},
      {{0, 0, -6}, 800, "rolling back at 6"}, {{4, 0, 4.5f}, 0, "sliding sideways: 6.02 in all"},
      {{0, -6.5f, 0}, 0, "falling"},          {{0, 0, 5.99f}, 800, "below again"},
  };
  for (const auto& c : cases) {
    body().velocity = c.velocity;
    Step(1);
    EXPECT_EQ(MotorTorques(), std::vector<float>(4, c.torque)) << c.what;
  }
}

// The brake torque is the pedal's value times BrakeTorque on all four wheels, while steering
// reaches the front pair alone.
TEST_F(CamionManejoTest, BrakesAndSteering) {
  k_CamionManejo& t = truck();
  Step(1, 1);
  for (WheelCollider* wheel : wheels()) {
    EXPECT_EQ(wheel->brakeTorque, 1000);
    EXPECT_EQ(wheel->motorTorque, 200) << "braking and driving are independent";
  }
  // Changed between two steps to show that the drivetrain reads the field on each step and keeps
  // no copy from its start.
  t.BrakeTorque = 2500;
  Step(0, 1);
  for (WheelCollider* wheel : wheels()) EXPECT_EQ(wheel->brakeTorque, 2500);
  // Releasing the pedal has to write 0: a wheel keeps the last brakeTorque it was given.
  Step(0, 0);
  for (WheelCollider* wheel : wheels()) EXPECT_EQ(wheel->brakeTorque, 0);

  t_kontrolmobile& volante = w.Get<t_kontrolmobile>("GUIGameControls/lastik");
  // The steer angle is the steering wheel's angle divided by -12. An angle of 120 gives -10, and
  // -500, the touch wheel's clockwise limit, gives about 41.67 degrees. The sign flips because
  // clockwise is negative on the steering wheel and positive on the wheels.
  for (const auto& [angle, steer] : {std::pair{-500.0f, 500.0f / 12}, {120.0f, -10.0f}, {0.0f, 0.0f}}) {
    volante.angle = angle;
    Step(0);
    EXPECT_FLOAT_EQ(t.FrontLeftWheel->steerAngle, steer) << "wheel angle " << angle;
    EXPECT_FLOAT_EQ(t.FrontRightWheel->steerAngle, steer);
    EXPECT_EQ(t.backLeftWheel->steerAngle, 0);
    EXPECT_EQ(t.backRightWheel->steerAngle, 0);
  }
}

// Calls ShiftGears directly because FixedUpdate would first work out EngineRPM from the wheels and
// overwrite the value under test. Reaching the maximum starts a search from the first gear for a
// product below the maximum; reaching the minimum starts one from the last gear for a product
// above the minimum. Both bounds are inclusive for starting a search and strict for accepting a
// gear.
TEST_F(CamionManejoTest, GearSearchesStartAtTheEqualityPoints) {
  SpinWheels(400);
  k_CamionManejo& t = truck();
  const float wheel = t.FrontLeftWheel->rpm();
  // The bounds below are multiples of this rpm, so it has to be clearly above zero; at 0 they
  // would all coincide.
  ASSERT_GT(wheel, 10);
  struct Case {
    float maximum, minimum;  // engine rpm bounds, as multiples of the wheel's rpm
    float rpm;               // the engine's, likewise
    int from, to;
    const char* what;
  };
  // Ratios 4, 2, 1: the wheel's products are 4, 2 and 1 times its rpm.
  for (const Case c : {
           // The first row traced: the engine is at 2, equal to the maximum, so the search goes
           // up. Gear 0 gives 4 and gear 1 gives 2, neither below 2; gear 2 gives 1 and is taken.
           // The row with the minimum at 2 mirrors it: gear 2 gives 1, gear 1 gives 2, and gear 0
           // with 4 is the first above. Rows for one search set the other bound to 0 or 1e6, out
           // of the engine's reach.
           Case{2, 0, 2, 0, 2, "up at the maximum; the middle gear's product equals it, so is not below"},
           Case{2, 0, 1.999f, 0, 0, "just below the maximum: no search"},
           Case{5, 0, 5, 2, 0, "the upward search starts from the first gear, not the current one"},
           Case{0.5f, 0, 0.5f, 1, 1, "no gear brings it below: it stays"},
           Case{1e6f, 2, 2, 2, 0,
                "down at the minimum; the middle gear's product equals it, so is not above"},
           Case{1e6f, 0.5f, 0.5f, 0, 2, "the downward search starts from the last gear"},
           Case{1e6f, 2, 2.001f, 2, 2, "just above the minimum: no search"},
           Case{1e6f, 5, 5, 1, 1, "no gear keeps it above: it stays"},
       }) {
    t.MaxEngineRPM = wheel * c.maximum;
    t.MinEngineRPM = wheel * c.minimum;
    // Where the row puts the engine on a bound, the bound itself is copied, so the two floats are
    // equal to the last bit and the row really tests equality.
    t.EngineRPM = c.rpm == c.maximum ? t.MaxEngineRPM : c.rpm == c.minimum ? t.MinEngineRPM : wheel * c.rpm;
    t.CurrentGear = c.from;
    t.ShiftGears();
    EXPECT_EQ(t.CurrentGear, c.to) << c.what;
  }
}

// A low engine speed alone does not bring the truck back to its first gear. The downward search
// needs a wheel product above the minimum, and wheels that stand or roll backwards give products
// of zero or less.
TEST_F(CamionManejoTest, AtRestOrRollingBackTheGearStays) {
  k_CamionManejo& t = truck();
  t.CurrentGear = 2;
  Step(0);
  EXPECT_EQ(t.EngineRPM, 0);
  EXPECT_EQ(t.CurrentGear, 2) << "a truck that stopped in a high gear starts off in it";

  SpinWheels(-400);
  // With the wheels turning backwards the three products are negative, far below 1000. The search
  // finds nothing and gear 2 stays.
  t.MinEngineRPM = 1000;
  Step(0);
  EXPECT_LT(t.EngineRPM, 0);
  EXPECT_EQ(t.CurrentGear, 2);
}

// The pitch is 1 plus the engine's rpm as a share of MaxEngineRPM, without its sign and limited to
// 2.
TEST_F(CamionManejoTest, PitchRunsFromOneAtRestToTwoAtTheMaximumEitherWay) {
  k_CamionManejo& t = truck();
  // A single gear of ratio 1 makes EngineRPM equal to the wheel's rpm and leaves the gear search
  // nothing else to choose.
  t.GearRatio = {1};
  Step(0);
  EXPECT_FLOAT_EQ(sound().pitch, 1);

  SpinWheels(400);
  const float wheel = t.FrontLeftWheel->rpm();
  // Puts the minimum far below both the forward and the backward speed used here, so no downward
  // search is started.
  t.MinEngineRPM = -1e9f;
  // At twice the wheel's rpm the share is 0.5 and the pitch 1.5; at the same rpm it is 1 and the
  // pitch 2. At a quarter the share is 4, which would make 5, and the limit holds it at 2.
  for (const auto& [maximum, pitch] : {std::pair{wheel * 2, 1.5f}, {wheel, 2.0f}, {wheel * 0.25f, 2.0f}}) {
    t.MaxEngineRPM = maximum;
    Step(0);
    EXPECT_FLOAT_EQ(t.EngineRPM, wheel);
    EXPECT_FLOAT_EQ(sound().pitch, pitch) << "maximum " << maximum;
  }

  SpinWheels(-800);  // now as fast backwards
  t.MaxEngineRPM = wheel * 2;
  Step(0);
  EXPECT_FLOAT_EQ(t.EngineRPM, -wheel);
  EXPECT_FLOAT_EQ(sound().pitch, 1.5f);
}

// The exact text "eng" blanks the panel, whatever slogan is stored. Any other language value,
// "ENG" and unset included, shows the stored slogan, or "Baba Yorgun" when that is missing or
// empty. The panel carries a text from the scene, so an empty result proves that it was written.
TEST(CamionManejoStart, PanelShowsTheSloganByLanguage) {
  struct Case {
    const char* dil;   // null: never stored
    const char* yazi;  // null: never stored
    const char* panel;
  };
  for (const Case c :
       {Case{nullptr, nullptr, "Baba Yorgun"}, Case{"tr", nullptr, "Baba Yorgun"},
        Case{"tr", "", "Baba Yorgun"}, Case{"tr", "Kaderim", "Kaderim"}, Case{nullptr, "Kaderim", "Kaderim"},
        Case{"ENG", "Kaderim", "Kaderim"}, Case{"eng", "Kaderim", ""}, Case{"eng", nullptr, ""}}) {
    SCOPED_TRACE(::testing::Message()
                 << "dil " << (c.dil ? c.dil : "unset") << ", yazi " << (c.yazi ? c.yazi : "unset"));
    TestWorld world;
    // Stored before the scene is loaded and run, because the panel is filled at the start. A null
    // skips the call, which leaves the key unset rather than empty.
    if (c.dil) world.prefs().SetString("dil", c.dil);
    if (c.yazi) world.prefs().SetString("yazi", c.yazi);
    ASSERT_TRUE(world.LoadText(kHangingTruck, "level_1")) << world.loader().lastError();
    world.Run(1);
    EXPECT_EQ(world.Get<haul::WorldText>("Truck/Panel").text, c.panel);
  }
}

TEST_F(CamionManejoTest, StartMovesTheCentreOfMassToTheMarker) {
  // The truck stands at height 10, yet the expected value is the marker's offset within the truck:
  // a centre of mass is given in the body's own space, not the world's.
  EXPECT_EQ(body().centerOfMass, haul::Vec3(0, -0.4f, 0.25f));
}

// Feeds the handler hand-made collisions that carry just a name, as the rule looks at nothing
// else. The harmless list is longer than the trailer's: "road" and "Terrain" end the level for the
// trailer but not for the truck.
TEST_F(CamionManejoTest, ContactsEndTheLevelExceptWithHarmlessNames) {
  const auto touch = [&](const std::string& name) {
    haul::Collision c;
    c.name = name;
    truck().OnCollisionEnter(c);
  };
  for (const char* name : {"road", "durdur", "odun", "yon", "Ground", "Terrain", "yuk", "Acoplado"}) {
    touch(name);
    EXPECT_FALSE(k_LevelManager::gameEnded) << name;
  }
  EXPECT_EQ(sound().oneShotsPlaying(), 0u);
  EXPECT_EQ(w.Get<haul::ScreenText>("Result").text, "");

  // The names are compared whole and by case: "ground", "Road" and "Acoplado " with its trailing
  // space differ from harmless names by one character and still count as a crash. An empty name
  // does too.
  for (const char* name : {"ground", "Road", "terrain", "Acoplado ", "yasak", "Crate3", ""}) {
    // The flag stays set after a crash and would make the next contact do nothing, so it is
    // cleared for each name. The label is cleared as well, so that the text found below comes from
    // this contact.
    k_LevelManager::gameEnded = false;
    w.Get<haul::ScreenText>("Result").text.clear();
    // No time passes in this loop, so earlier crash sounds are still playing and the count must be
    // compared with its value just before the contact.
    const std::size_t before = sound().oneShotsPlaying();
    touch(name);
    EXPECT_TRUE(k_LevelManager::gameEnded) << '"' << name << '"';
    EXPECT_EQ(w.Get<haul::ScreenText>("Result").text, "Oh no, you have crashed !!");
    EXPECT_EQ(sound().oneShotsPlaying(), before + 1) << "the crash is heard over the engine";
  }

  // gameEnded is still true from the last name of the loop above; this part depends on that.
  w.Get<haul::ScreenText>("Result").text = "Time Out!";
  const std::size_t before = sound().oneShotsPlaying();
  touch("Crate3");
  EXPECT_EQ(w.Get<haul::ScreenText>("Result").text, "Time Out!") << "once ended, a contact does nothing";
  EXPECT_EQ(sound().oneShotsPlaying(), before);
}

// Each of these files used to crash the game, by a null reference or a gear index outside
// GearRatio; each is now refused with one line that says where.
TEST(CamionManejoFiles, AYardTheDrivetrainCannotRunIsRefused) {
  const std::string yard = AssetText("scenes/level_0.json");
  constexpr std::string_view kOverride = R"("k_CamionManejo": {)";
  // Puts the fields first inside the override that the yard already has for the drivetrain. The
  // added comma needs at least one field to follow there. Links that the yard already sets are
  // changed in place further down instead, which avoids giving one key twice.
  const auto adding = [&](const std::string& fields) {
    return Edited(yard, kOverride, std::string(kOverride) + fields + ",");
  };
  const std::string at = "level_0.json: " + RootPath("level_0", "Truck") + "/overrides//k_CamionManejo/";
  // This ending is shared by null references and by an empty GearRatio. A field that nothing sets
  // at all ends in "not set" instead.
  const std::string empty = " of k_CamionManejo on \"Truck\": required, and may not be empty";
  // The line is searched for within the logged one, so a case may give just the part that matters
  // to it.
  struct Case {
    std::string json;
    std::string line;
  };
  // The gear is checked in two stages. A negative one fails the field's own range. One such as 3
  // passes that range and fails against the length of GearRatio, whose three entries allow 0 to 2.
  // The largest int is there because adding 1 to it for the comparison would overflow. In [45, 0]
  // the first ratio is fine, so the message must name entry 1; the torque is divided by the ratio,
  // which rules out 0.
  const Case cases[] = {
      {adding(R"("pano": null)"), at + "pano: field \"pano\"" + empty},
      {adding(R"("CenterOfMass": null)"), at + "CenterOfMass: field \"CenterOfMass\"" + empty},
      {adding(R"("FrontLeftWheel": null)"), at + "FrontLeftWheel: field \"FrontLeftWheel\"" + empty},
      {adding(R"("FrontRightWheel": null)"), at + "FrontRightWheel: field \"FrontRightWheel\"" + empty},
      {adding(R"("backLeftWheel": null)"), at + "backLeftWheel: field \"backLeftWheel\"" + empty},
      {adding(R"("backRightWheel": null)"), at + "backRightWheel: field \"backRightWheel\"" + empty},
      {Edited(yard, R"("levelManager": "LevelManager")", R"("levelManager": null)"),
       at + "levelManager: field \"levelManager\"" + empty},
      {Edited(yard, R"("volante": "GUIGameControls/lastik")", R"("volante": null)"),
       at + "volante: field \"volante\"" + empty},
      {Edited(yard, R"("pedalAcelerador": "GUIGameControls/gaz")", R"("pedalAcelerador": null)"),
       at + "pedalAcelerador: field \"pedalAcelerador\"" + empty},
      {Edited(yard, R"("pedalFreno": "GUIGameControls/fren")", R"("pedalFreno": null)"),
       at + "pedalFreno: field \"pedalFreno\"" + empty},
      {Edited(yard, R"("palancaCambios": "GUIGameControls/kol")", R"("palancaCambios": null)"),
       at + "palancaCambios: field \"palancaCambios\"" + empty},
      {Edited(yard, R"("volante": "GUIGameControls/lastik")", R"("volante": "GUIGameControls/lastikk")"),
       at + "volante: dangling reference \"GUIGameControls/lastikk\""},
      {R"({"objects": [{"prefab": "Truck"}]})",
       "level_0.json: /objects/0: field \"levelManager\" of k_CamionManejo on \"Truck\": required, and not "
       "set"},
      {adding(R"("GearRatio": [])"), at + "GearRatio: field \"GearRatio\"" + empty},
      {adding(R"("GearRatio": [45, 0])"),
       at + "GearRatio: field \"GearRatio\" of k_CamionManejo: entry 1: 0 is out of range [0.01, 1000]"},
      {adding(R"("CurrentGear": -1)"),
       at + "CurrentGear: field \"CurrentGear\" of k_CamionManejo: -1 is out of range [0, 2147483647]"},
      {adding(R"("CurrentGear": -2147483648)"), at + "CurrentGear: field \"CurrentGear\" of k_CamionManejo: "
                                                     "-2147483648 is out of range [0, 2147483647]"},
      {adding(R"("CurrentGear": 3)"),
       at + "CurrentGear: field \"CurrentGear\" of k_CamionManejo on \"Truck\": "
            "gear 3 is not among the 3 of GearRatio (counted from 0)"},
      {adding(R"("CurrentGear": 100000)"), at + "CurrentGear: field \"CurrentGear\" of k_CamionManejo on "
                                                "\"Truck\": gear 100000 is not among the 3"},
      {adding(R"("CurrentGear": 2147483647)"), "gear 2147483647 is not among the 3"},
      // Each value alone fits the prefab's three gears; together they do not.
      {adding(R"("CurrentGear": 1, "GearRatio": [30])"), "gear 1 is not among the 1 of GearRatio"},
      {adding(R"("EngineTorque": 3e38)"),
       at + "EngineTorque: field \"EngineTorque\" of k_CamionManejo: 3e+38 is out of range [0, 10000000]"},
      {adding(R"("MaxEngineRPM": 0)"),
       "field \"MaxEngineRPM\" of k_CamionManejo: 0 is out of range [1, 1000000]"},
  };
  // One world takes all the cases, so a refused scene must also leave it able to load the next.
  TestWorld world;
  for (const auto& c : cases) {
    // The log keeps growing from case to case, so the new line is counted from here.
    const auto before = world.log().lines().size();
    EXPECT_FALSE(world.LoadText(c.json, "level_0")) << c.line;
    // Fatal, since with no new line the check below would look at the line of an earlier case.
    ASSERT_EQ(world.log().lines().size(), before + 1) << c.line << ": exactly one line";
    EXPECT_NE(world.log().lines().back().find(c.line), std::string::npos)
        << "expected " << c.line << "\n     got " << world.log().lines().back();
  }
}

// A truck prefab with two drivetrains used to crash: its placement's overrides reached the
// first alone, and the second drove with no controls.
TEST(CamionManejoFiles, ATruckWithTwoDrivetrainsIsRefusedUnlessEachIsComplete) {
  // Leaves the component's closing brace off, so that a caller can either close it or add the
  // scene links first. The argument is put before each part's name: nothing inside the prefab,
  // "Truck/" when the same parts are written in a scene.
  const auto drivetrain = [](const std::string& in) {
    return R"({"type": "k_CamionManejo", "CenterOfMass": ")" + in + R"(Weight", "pano": ")" + in +
           R"(Panel", "FrontLeftWheel": ")" + in + R"(FL", "FrontRightWheel": ")" + in +
           R"(FR", "backLeftWheel": ")" + in + R"(BL", "backRightWheel": ")" + in +
           R"(BR", "GearRatio": [4, 2, 1])";
  };
  const std::string parts =
      R"("children": [{"name": "Weight"}, {"name": "Panel", "components": [{"type": "WorldText"}]},
    {"name": "FL", "components": [{"type": "WheelCollider"}]}, {"name": "FR", "components": [{"type": "WheelCollider"}]},
    {"name": "BL", "components": [{"type": "WheelCollider"}]}, {"name": "BR", "components": [{"type": "WheelCollider"}]}])";
  // These two come first in each scene below, which is why the truck appears in the messages as
  // object 2.
  const std::string controls = R"({"prefab": "DrivingControls", "name": "C"},
    {"name": "LevelManager", "components": [{"type": "k_LevelManager"}]})";
  // The five references that lead out of the truck. The prefab leaves them out, so its placement
  // in a scene has to supply them.
  const std::string links =
      R"("levelManager": "LevelManager", "volante": "C/lastik", "pedalAcelerador": "C/gaz",
    "pedalFreno": "C/fren", "palancaCambios": "C/kol")";
  // Declared before the world that reads from its folder, so it is destroyed after it.
  haul::testing::WrittenAssets files;
  files.Prefab("TwoDrivers", R"({"root": {"name": "Truck", "components": [{"type": "RigidBody"}, )" +
                                 drivetrain("") + "}, " + drivetrain("") + "}], " + parts + "}}");
  // The world looks for its assets under the written folder, so the controls prefab has to be
  // copied there as well.
  files.Prefab("DrivingControls", AssetText("prefabs/DrivingControls.json"));
  TestWorld world(files.root());

  // The override names its target by component type, and two components match. The loader refuses
  // instead of filling in the first.
  EXPECT_FALSE(world.LoadText(R"({"objects": [)" + controls + R"(, {"prefab": "TwoDrivers", "overrides": {"":
    {"k_CamionManejo": {)" + links +
                              "}}}}]}"));
  EXPECT_NE(
      world.loader().lastError().find("/objects/2/overrides//k_CamionManejo: object \"\" of the prefab has 2 "
                                      "k_CamionManejo: an override cannot tell them apart"),
      std::string::npos)
      << world.loader().lastError();
  // Without an override the prefab itself is accepted, but the links stay unset and the check for
  // required fields refuses the truck.
  EXPECT_FALSE(world.LoadText(R"({"objects": [)" + controls + R"(, {"prefab": "TwoDrivers"}]})"));
  EXPECT_NE(world.loader().lastError().find(
                "/objects/2: field \"levelManager\" of k_CamionManejo on \"Truck\": required, and not set"),
            std::string::npos)
      << world.loader().lastError();

  // Written out in full, two drivetrains on one body are odd but run.
  ASSERT_TRUE(world.LoadText(R"({"objects": [)" + controls +
                             R"(, {"name": "Truck", "components": [{"type": "RigidBody"}, )" +
                             drivetrain("Truck/") + ", " + links + "}, " + drivetrain("Truck/") + ", " +
                             links + "}], " + parts + "}]}"))
      << world.loader().lastError();
  // Frames of 0.02 seconds give the physics time to step, so both drivetrains run their
  // FixedUpdate on the same wheels.
  world.Run(10, 0.02f);
}

// A drivetrain put together in code, or one whose parts were destroyed, stands still and
// ends nothing; it does not crash.
TEST_F(CamionManejoTest, WhatIsGoneAtRunTimeReadsAsLeftAlone) {
  k_CamionManejo& t = truck();
  // A value that the drivetrain would not produce, so the 0 below shows that the step wrote it.
  t.FrontLeftWheel->motorTorque = 5;
  // Takes the steering wheel, both pedals and the lever with it. The truck's references must read
  // as null at once, with no frame in between.
  w.engine().Destroy(&w.Object("GUIGameControls"));
  EXPECT_EQ(t.volante, nullptr);
  EXPECT_EQ(t.pedalAcelerador, nullptr);
  t.FixedUpdate();
  EXPECT_EQ(MotorTorques(), std::vector<float>(4, 0)) << "no accelerator: no drive";
  EXPECT_EQ(t.FrontLeftWheel->steerAngle, 0) << "no steering wheel: straight on";

  // From here on the wheel list holds a null, so MotorTorques must not be called again. The direct
  // calls and then the frames have to pass over the missing wheel.
  w.engine().Destroy(&w.Object("Truck/FL"));
  EXPECT_EQ(t.FrontLeftWheel, nullptr);
  t.FixedUpdate();
  t.ShiftGears();
  w.Run(10, 0.02f);

  w.engine().Destroy(&w.Object("LevelManager"));
  haul::Collision wall;
  // Not one of the harmless names, so with a level manager present this contact would end the
  // level.
  wall.name = "Wall";
  t.OnCollisionEnter(wall);
  EXPECT_FALSE(k_LevelManager::gameEnded) << "no level manager to tell";

  TestWorld bare;
  bare.engine().SetScene("level_1", {});
  haul::SceneObject* lone = bare.engine().CreateObject("Truck");
  // Made in code, the component skips the loader's checks: its references are empty, and the
  // object has no body and no sound. Frames, a contact and a gear search must all cope with that.
  auto* made = lone->AddComponent<k_CamionManejo>();
  bare.Run(10, 0.02f);
  made->OnCollisionEnter(wall);
  made->ShiftGears();
  made->FrontLeftWheel = lone->AddComponent<WheelCollider>();
  // One collider stands in for all four wheels, so the step gets past the missing wheels and
  // reaches the gear.
  made->FrontRightWheel = made->backLeftWheel = made->backRightWheel = made->FrontLeftWheel;
  // The loader would refuse such a gear, but code can still set it. An index outside GearRatio
  // must give no torque instead of reading past the list.
  made->CurrentGear = 5;
  bare.Run(10, 0.02f);
  EXPECT_EQ(made->FrontLeftWheel->motorTorque, 0) << "no gear of GearRatio: no drive";
}

}  // namespace
