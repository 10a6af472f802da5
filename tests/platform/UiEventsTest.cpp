// The retained UI: where a turned picture is and what it covers, and which graphic gets a
// finger's press, drags and release as the engine sends them from each frame's touches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "haul/ui/EventTrigger.h"
#include "haul/ui/UiEventSystem.h"
#include "haul/ui/UiImage.h"
#include "support/TestWorld.h"

namespace haul::testing {
namespace {

// What one trigger heard, in order: "down 1 (120,130)", "drag 1 (140,130)", "up 1 (...)".
struct Heard {
  std::vector<std::string> events;
  void Listen(EventTrigger& t) {
    const auto note = [this](const char* what) {
      return [this, what](const PointerEventData& e) {
        events.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " (" +
                         std::to_string(static_cast<int>(e.position.x)) + "," +
                         std::to_string(static_cast<int>(e.position.y)) + ")");
      };
    };
    t.Add(EventTriggerType::PointerDown, note("down"));
    t.Add(EventTriggerType::Drag, note("drag"));
    t.Add(EventTriggerType::PointerUp, note("up"));
  }
};

class UiEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.engine().SetScene("ui", {}); }

  UiImage* Image(const char* name, Rect inset, std::int32_t depth, Heard* heard) {
    SceneObject* o = world.engine().CreateObject(name);
    auto* image = o->AddComponent<UiImage>();
    image->pixelInset = inset;
    image->depth = depth;
    if (heard) heard->Listen(*o->AddComponent<EventTrigger>());
    return image;
  }
  void Frame(std::vector<Touch> touches) {
    InputSnapshot s;
    s.platform = Platform::Android;
    s.touches = std::move(touches);
    world.Run(1, s);
  }

  TestWorld world;
};

TEST(UiImage, TurnedCornersAndHitsFollowTheTurn) {
  TestWorld world;
  world.engine().SetScene("ui", {});
  auto* image = world.engine().CreateObject("wheel")->AddComponent<UiImage>();
  image->anchor = Vec2(0.5f, 0);
  image->pixelInset = Rect{-50, 20, 100, 40};  // on 1280 x 720: x 590..690, y 20..60
  image->referenceHeight = 360;                // twice as big on the default 720 high screen
  const Rect r = image->ScreenRect();
  EXPECT_EQ(r, (Rect{540, 40, 200, 80}));

  image->rotation = 90;  // counter-clockwise: the bottom left corner goes to the bottom right
  const auto c = image->Corners();
  const Vec2 expected[4] = {{680, -20}, {600, -20}, {600, 180}, {680, 180}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[static_cast<std::size_t>(i)].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(c[static_cast<std::size_t>(i)].y, expected[i].y, 1e-3f) << i;
  }
  // Turned upright, the wide picture covers a tall strip and no longer its old ends.
  EXPECT_TRUE(image->HitTest(Vec2(640, 170)));
  EXPECT_FALSE(image->HitTest(Vec2(560, 80)));
  image->rotation = 0;
  EXPECT_TRUE(image->HitTest(Vec2(560, 80)));
  image->SetEnabled(false);
  EXPECT_FALSE(image->HitTest(Vec2(640, 80))) << "hidden";
}

TEST_F(UiEventsTest, APressGoesToTheTopGraphicAndItsDragsAndReleaseFollowIt) {
  Heard low, high;
  Image("Low", Rect{100, 100, 200, 200}, 1, &low);
  Image("High", Rect{250, 250, 100, 100}, 2, &high);

  Frame({Touch{1, {280, 280}, {}, TouchPhase::Began}});  // where both lie: the higher one
  Frame({Touch{1, {500, 600}, {}, TouchPhase::Moved}});  // far off it: still its drag
  Frame({Touch{1, {500, 600}, {}, TouchPhase::Stationary}});
  Frame({Touch{1, {120, 130}, {}, TouchPhase::Ended}});  // lifted over the other one
  EXPECT_EQ(high.events,
            (std::vector<std::string>{"down 1 (280,280)", "drag 1 (500,600)", "up 1 (120,130)"}));
  EXPECT_TRUE(low.events.empty());

  // Two fingers on two graphics at once, each followed on its own.
  Frame({Touch{2, {150, 150}, {}, TouchPhase::Began}, Touch{3, {300, 300}, {}, TouchPhase::Began}});
  Frame({Touch{2, {160, 150}, {}, TouchPhase::Moved}, Touch{3, {300, 300}, {}, TouchPhase::Canceled}});
  EXPECT_EQ(low.events, (std::vector<std::string>{"down 2 (150,150)", "drag 2 (160,150)"}));
  EXPECT_EQ(high.events.back(), "up 3 (300,300)") << "a cancelled touch is let go too";
  // Finger 2 vanishes without an end (a frame an advert held): let go where it was last seen.
  Frame({});
  EXPECT_EQ(low.events.back(), "up 2 (160,150)");

  // A touch beginning on nothing, or sliding onto a graphic, presses nothing.
  Frame({Touch{4, {900, 600}, {}, TouchPhase::Began}});
  Frame({Touch{4, {150, 150}, {}, TouchPhase::Moved}});
  Frame({Touch{4, {150, 150}, {}, TouchPhase::Ended}});
  EXPECT_EQ(low.events.size(), 3u);
}

TEST_F(UiEventsTest, WhatTakesAPressAndWhatLetsItThrough) {
  Heard parent, below;
  UiImage* under = Image("Under", Rect{0, 0, 400, 400}, 0, &below);
  // A graphic without a trigger of its own hands its events to the nearest one above it.
  SceneObject* panel = world.engine().CreateObject("Panel");
  parent.Listen(*panel->AddComponent<EventTrigger>());
  auto* child = world.engine().CreateObject("Knob", panel)->AddComponent<UiImage>();
  child->pixelInset = Rect{10, 10, 50, 50};
  child->depth = 1;
  // Of equal depths the later one is drawn over the earlier one and is hit first.
  auto* blocker = world.engine().CreateObject("Blocker")->AddComponent<UiImage>();
  blocker->pixelInset = Rect{200, 200, 50, 50};

  UiEventSystem* ui = UiEventSystem::Find(world.engine());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->Raycast({20, 20}), child);
  EXPECT_EQ(ui->Raycast({210, 210}), blocker);
  EXPECT_EQ(ui->Raycast({100, 300}), under);
  EXPECT_EQ(ui->Raycast({900, 700}), nullptr);

  Frame({Touch{1, {20, 20}, {}, TouchPhase::Began}});
  EXPECT_EQ(parent.events, (std::vector<std::string>{"down 1 (20,20)"}));
  EXPECT_TRUE(ui->IsPressed(*child));
  Frame({Touch{1, {20, 20}, {}, TouchPhase::Ended}});
  EXPECT_FALSE(ui->IsPressed(*child));
  Frame({Touch{2, {210, 210}, {}, TouchPhase::Began}});
  EXPECT_TRUE(below.events.empty()) << "a graphic without any trigger still takes the press";
  Frame({Touch{2, {210, 210}, {}, TouchPhase::Ended}});

  blocker->raycastTarget = false;
  Frame({Touch{3, {210, 210}, {}, TouchPhase::Began}});
  EXPECT_EQ(below.events, (std::vector<std::string>{"down 3 (210,210)"}))
      << "one that takes no events lets it by";

  // The pressed graphic goes: the rest of its press goes nowhere, and nothing breaks.
  world.engine().Destroy(&under->object());
  Frame({Touch{3, {220, 210}, {}, TouchPhase::Moved}});
  Frame({Touch{3, {220, 210}, {}, TouchPhase::Ended}});
  EXPECT_EQ(below.events.size(), 1u);
}

// What a press can land on follows every change of what shows, with no frame between.
TEST_F(UiEventsTest, APressFindsWhatShowsNow) {
  UiImage* back = Image("Back", Rect{0, 0, 400, 400}, 0, nullptr);
  UiImage* front = Image("Front", Rect{0, 0, 100, 100}, 1, nullptr);
  UiEventSystem& ui = *UiEventSystem::Find(world.engine());
  const std::vector<std::pair<const char*, std::function<UiImage*()>>> steps = {
      {"as made", [&] { return front; }},
      {"the front switched off",
       [&] {
         front->SetEnabled(false);
         return back;
       }},
      {"and on",
       [&] {
         front->SetEnabled(true);
         return front;
       }},
      {"its object off",
       [&] {
         front->object().SetActive(false);
         return back;
       }},
      {"and on",
       [&] {
         front->object().SetActive(true);
         return front;
       }},
      {"a cover added",
       [&] {
         SceneObject* cover = world.engine().CreateObject("Cover", &back->object());
         auto* image = cover->AddComponent<UiImage>();
         image->pixelInset = Rect{0, 0, 50, 50};
         image->depth = 2;
         return image;
       }},
      {"the cover's parent destroyed",
       [&] {
         world.engine().Destroy(&back->object());
         return front;
       }},
      {"a new scene",
       [&] {
         world.engine().SetScene("other", {});
         return static_cast<UiImage*>(nullptr);
       }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    UiImage* want = step();
    EXPECT_EQ(ui.Raycast({20, 20}), want);
  }
}

TEST_F(UiEventsTest, OnADesktopTheMouseIsFingerZero) {
  Heard heard;
  Image("Button", Rect{100, 100, 100, 100}, 0, &heard);
  InputSnapshot s;  // the desktop: the held left button arrives as finger 0
  s.touches = {Touch{0, {150, 150}, {}, TouchPhase::Began}};
  world.Run(1, s);
  s.touches = {Touch{0, {160, 170}, {10, 20}, TouchPhase::Moved}};
  world.Run(1, s);
  s.touches = {Touch{0, {160, 170}, {}, TouchPhase::Ended}};
  world.Run(1, s);
  EXPECT_EQ(heard.events,
            (std::vector<std::string>{"down 0 (150,150)", "drag 0 (160,170)", "up 0 (160,170)"}));
}

TEST(EventTrigger, ACopyStartsWithoutTheOriginalsCallbacks) {
  TestWorld world;
  world.engine().SetScene("ui", {});
  SceneObject* o = world.engine().CreateObject("Button");
  o->AddComponent<UiImage>();
  int calls = 0;
  o->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown,
                                       [&](const PointerEventData&) { ++calls; });
  SceneObject* copy = world.engine().Instantiate(*o, Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_TRUE(copy->GetComponent<EventTrigger>()->triggers.empty());
  o->GetComponent<EventTrigger>()->Send(EventTriggerType::PointerDown, {});
  o->GetComponent<EventTrigger>()->Send(EventTriggerType::Drag, {});
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace haul::testing
