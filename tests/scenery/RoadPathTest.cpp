// Roads painted along points: the asphalt covers the road's whole width along every segment
// and round every bend, once (no holes, no doubled layers to flicker), and nothing else; the
// markings lie on it; the road is paint only; bad fields are refused where they are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "haul/physics/Collider.h"
#include "haul/render/RuntimeMesh.h"
#include "scenery/RoadPath.h"
#include "support/TestWorld.h"

namespace {

using haul::Vec2;
using haul::Vec3;
using haul::testing::TestWorld;

std::string Scene(const std::string& road) {
  return R"({"objects": [{"name": "Road", "position": [5, 0, -3], "components": [{"type": "RoadPath", )" +
         road + "}]}]}";
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

float DistanceToPath(Vec2 p, const std::vector<Vec2>& points, bool closed) {
  float best = 1e9f;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
    best = std::min(best, DistanceToSegment(p, points[i], points[(i + 1) % n]));
  return best;
}

// Where a road `half` wide either side of its points should be: a square-ended band along
// every segment, and round the outside of every bend a disc on the bend's point.
struct RoadShape {
  std::vector<Vec2> points;
  bool closed;
  float half;

  // Within the road by more than `margin`, or outside it by more than `margin`.
  bool Inside(Vec2 p, float margin) const { return Reach(p, -margin); }
  bool Outside(Vec2 p, float margin) const { return !Reach(p, margin); }

 private:
  bool Reach(Vec2 p, float grow) const {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
      const Vec2 a = points[i], b = points[(i + 1) % n];
      const float length = glm::distance(a, b);
      const Vec2 way = (b - a) / length;
      const float along = glm::dot(p - a, way);
      const float across = std::abs(way.x * (p.y - a.y) - way.y * (p.x - a.x));
      const float ends = std::max(grow, 0.0f);  // an open end is square: only grown, never shrunk
      if (along >= -ends && along <= length + ends && across <= half + grow) return true;
    }
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
      if (glm::distance(p, points[i]) <= half + grow) return true;
    return false;
  }
};

// How many of the mesh's upward faces lie over `p`, seen from above.
int FacesOver(const haul::RuntimeMesh& mesh, Vec2 p) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  int count = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    if (glm::cross(b - a, c - a).y <= 0) continue;  // sides, or facing down
    const auto side = [&](Vec3 p0, Vec3 p1) {
      return (p1.x - p0.x) * (p.y - p0.z) - (p1.z - p0.z) * (p.x - p0.x);
    };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) ++count;
  }
  return count;
}

TEST(RoadPath, TheAsphaltCoversTheRoadOnceWithNoHolesAtBendsAndNothingBeyondIt) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    bool closed;
    float width;
  };
  const Case cases[] = {
      {"a straight", {{0, 0}, {0, 40}}, false, 7},
      {"a gentle bend", {{0, 0}, {0, 20}, {6, 40}}, false, 7},
      {"a right angle each way", {{0, 0}, {0, 20}, {20, 20}, {20, 40}}, false, 7},
      {"a hairpin's worth in one bend", {{0, 0}, {0, 30}, {8, 2}}, false, 5},
      {"a roundabout",
       {{0, -12}, {8.5f, -8.5f}, {12, 0}, {8.5f, 8.5f}, {0, 12}, {-8.5f, 8.5f}, {-12, 0}, {-8.5f, -8.5f}},
       true,
       6},
      {"a square loop", {{0, 0}, {30, 0}, {30, 30}, {0, 30}}, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string points;
    for (const Vec2 p : c.points)
      points += (points.empty() ? "[" : ", [") + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
    TestWorld w;
    ASSERT_TRUE(w.LoadText(Scene(R"("points": [)" + points + R"(], "closed": )" +
                                 (c.closed ? "true" : "false") + R"(, "width": )" + std::to_string(c.width))))
        << w.loader().lastError();
    const auto& mesh = w.Get<haul::RuntimeMesh>("Road/RoadSurface");
    ASSERT_TRUE(mesh.Valid());
    for (const Vec3& v : mesh.vertices()) ASSERT_LE(v.y, RoadPath::kHeight + 1e-6f);

    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2 p : c.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const float half = c.width / 2;
    const RoadShape shape{c.points, c.closed, half};
    int inside = 0;
    // Steps that differ along x and z keep the samples off the diagonals where two faces of
    // a bend meet (a point on a shared edge counts for both).
    for (float x = lo.x - half - 1.013f; x <= hi.x + half + 1; x += 0.37f)
      for (float z = lo.y - half - 1; z <= hi.y + half + 1; z += 0.41f) {
        const Vec2 p(x, z);
        // The outside of a bend is drawn in 10 degree steps, a centimetre or two inside the arc.
        if (shape.Inside(p, 0.03f)) {
          ++inside;
          ASSERT_EQ(FacesOver(mesh, p), 1) << "at " << x << ", " << z;
        } else if (shape.Outside(p, 0.01f)) {
          ASSERT_EQ(FacesOver(mesh, p), 0) << "at " << x << ", " << z;
        }
      }
    EXPECT_GT(inside, 100);
  }
}

TEST(RoadPath, TheMarkingsLieOnTheAsphaltAndTheRoadIsPaintOnly) {
  TestWorld w;
  ASSERT_TRUE(w.LoadText(Scene(R"("points": [[0, 0], [0, 48], [20, 68]], "width": 8, "layer": 1)")))
      << w.loader().lastError();
  const auto& asphalt = w.Get<haul::RuntimeMesh>("Road/RoadSurface");
  const auto& lines = w.Get<haul::RuntimeMesh>("Road/RoadMarkings");
  const float top = RoadPath::kHeight + RoadPath::kLayerStep;
  for (const Vec3& v : lines.vertices()) {
    ASSERT_FLOAT_EQ(v.y, top + RoadPath::kMarkingLift);
    EXPECT_LT(DistanceToPath(Vec2(v.x, v.z), {{0, 0}, {0, 48}, {20, 68}}, false),
              4 - RoadPath::kEdgeInset + 1e-3f);
  }
  EXPECT_FLOAT_EQ(std::max_element(asphalt.vertices().begin(), asphalt.vertices().end(),
                                   [](Vec3 a, Vec3 b) { return a.y < b.y; })
                      ->y,
                  top);
  // Along the middle of the straight: dashes of about 3 m with gaps of about 5; just inside
  // each edge, an unbroken line.
  int dashed = 0, samples = 0;
  for (float z = 1; z < 40; z += 0.1f, ++samples) {
    dashed += FacesOver(lines, Vec2(0, z));
    EXPECT_EQ(FacesOver(lines, Vec2(4 - RoadPath::kEdgeInset - RoadPath::kLineWidth / 2, z)), 1) << z;
    EXPECT_EQ(FacesOver(lines, Vec2(-4 + RoadPath::kEdgeInset + RoadPath::kLineWidth / 2, z)), 1) << z;
    EXPECT_EQ(FacesOver(lines, Vec2(2, z)), 0) << z;
  }
  EXPECT_NEAR(static_cast<float>(dashed) / static_cast<float>(samples), 3.0f / 8.0f, 0.06f);

  // Paint only: a load that falls off lands on the ground under it.
  EXPECT_TRUE(w.Object("Road").GetComponentsInChildren<haul::Collider>().empty());
}

TEST(RoadPath, BadFieldsAreRefusedWhereTheyAreWritten) {
  struct Case {
    const char* what;
    std::string road;
    std::string error;
  };
  const std::string at = "test.json: /objects/0/components/0";
  const Case cases[] = {
      {"no points", R"("width": 7)",
       at + ": field \"points\" of RoadPath on \"Road\": required, and not set"},
      {"one point", R"("points": [[0, 0]])",
       at + "/points: field \"points\" of RoadPath on \"Road\": a line needs at least 2 points, got 1"},
      {"a loop of two", R"("points": [[0, 0], [0, 9]], "closed": true)",
       "a closed line needs at least 3 points, got 2"},
      {"a point of three numbers", R"("points": [[0, 0], [0, 9, 1]])",
       at + "/points: field \"points\" of RoadPath: point 1: expected vec2 of 2 numbers, got array"},
      {"a point not a number", R"("points": [[0, 0], [0, "9"]])",
       "point 1: expected vec2 of numbers, found text"},
      {"a point past a float", R"("points": [[0, 0], [1e39, 9]])", "1e39"},
      {"a point far away", R"("points": [[0, 0], [0, 200000]])",
       "point 1: 200000 is out of range [-100000, 100000]"},
      {"the same point twice", R"("points": [[0, 0], [0, 9], [0, 9], [4, 20]])",
       "points 1 and 2 are the same point"},
      {"no width", R"("points": [[0, 0], [0, 9]], "width": 0)",
       at + "/width: field \"width\" of RoadPath: 0 is out of range [1, 100]"},
      {"a width below nothing", R"("points": [[0, 0], [0, 9]], "width": -7)", "-7 is out of range [1, 100]"},
      {"too wide", R"("points": [[0, 0], [0, 9]], "width": 101)", "101 is out of range [1, 100]"},
      {"a bend too sharp for the width", R"("points": [[0, 0], [0, 10], [3, 0]])",
       "are too sharp for a width of 7 m"},
      {"corners that do not fit on a short segment",
       R"("points": [[0, 0], [0, 20], [4, 20], [4, 40]], "width": 7)",
       "the bends at points 1 and 2 are too sharp"},
      {"an unknown centre line", R"("points": [[0, 0], [0, 9]], "centreLine": "dotted")",
       "no value \"dotted\" in this enumeration"},
      {"too long", R"("points": [[0, 0], [0, 9000], [9000, 9000], [9000, 0]], "closed": true)",
       "a line is at most 20000 m long, this one 36000 m"},
      {"a layer too high", R"("points": [[0, 0], [0, 9]], "layer": 5)", "5 is out of range [0, 4]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    EXPECT_FALSE(w.LoadText(Scene(c.road)));
    EXPECT_NE(w.loader().lastError().find(c.error), std::string::npos) << w.loader().lastError();
  }
}

}  // namespace
