// Objects that remove themselves after a while of game time.
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "util/destroyAfter.h"

namespace {

using haul::testing::TestWorld;

// Two objects, one on the default limit and one on 0.5 s, are stepped in quarter-second frames,
// which add up exactly, to pin the very frame each disappears.
constexpr const char* kMarks = R"({"objects": [
  {"name": "Default", "components": [{"type": "destroyAfter"}], "children": [{"name": "Child"}]},
  {"name": "Short", "components": [{"type": "destroyAfter", "destroyTime": 0.5}]}
]})";

TEST(DestroyAfterTest, GoesInTheFrameItsTimeReachesTheLimit) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kMarks)) << w.loader().lastError();
  EXPECT_FLOAT_EQ(w.Get<destroyAfter>("Default").destroyTime, 5);
  w.Run(1, 0.25f);
  EXPECT_FLOAT_EQ(w.Get<destroyAfter>("Default").timer, 0.25f);
  w.Run(1, 0.25f);
  EXPECT_EQ(w.engine().FindObject("Short"), nullptr) << "0.5 s reached";
  // With the two frames before, this makes 19 × 0.25 = 4.75 s, one frame short of the default 5.
  w.Run(17, 0.25f);
  ASSERT_NE(w.engine().FindObject("Default"), nullptr) << "4.75 s";
  EXPECT_FLOAT_EQ(w.Get<destroyAfter>("Default").timer, 4.75f);
  w.Run(1, 0.25f);
  EXPECT_EQ(w.engine().FindObject("Default"), nullptr) << "5 s, with its children";
  EXPECT_EQ(w.engine().FindObject("Default/Child"), nullptr);
}

TEST(DestroyAfterTest, APausedGameKeepsIt) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(kMarks)) << w.loader().lastError();
  w.engine().SetTimeScale(0);
  // These frames would add up to 30 s, far past the 0.5 s limit, so the object outlives them only
  // if its timer runs on scaled time.
  w.Run(120, 0.25f);
  EXPECT_NE(w.engine().FindObject("Short"), nullptr);
  EXPECT_EQ(w.Get<destroyAfter>("Short").timer, 0);
  w.engine().SetTimeScale(1);
  w.Run(2, 0.25f);
  EXPECT_EQ(w.engine().FindObject("Short"), nullptr);
}

}  // namespace
