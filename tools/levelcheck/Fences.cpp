/*
 * Checks fence lines in two passes over the same scene. Each active line first has its segments
 * matched against the collider parts built below it; then the closed lines are tried as polygons
 * around the things a level must hold in. All of it works on the ground plane, with heights
 * dropped. One closed line has to hold everything by itself: two that share the job between them
 * do not pass.
 */
#include "levelcheck/Fences.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "haul/physics/BoxCollider.h"
#include "level/finish.h"
#include "levelcheck/SceneWalk.h"
#include "scenery/FenceLine.h"

namespace haul::levelcheck {

namespace {

// What a fence must keep in, where the scene has it.
struct Kept {
  // The words for it in the problem's text.
  std::string what;
  Vec2 at;
};

// World z becomes the y of the result, so every `.y` in this file's 2D points is a z in the scene.
Vec2 Ground(const SceneObject& o) {
  const Vec3 p = o.transform().position();
  return Vec2(p.x, p.z);
}

std::string Where(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

// A truck or trailer that is missing or there twice is left out here, since CheckRuleNames already
// reports it. Goals that are switched off need not be inside.
std::vector<Kept> WhatIsKept(const SceneRoots& roots) {
  std::vector<Kept> kept;
  for (const auto& [name, what] : {std::pair{"Truck", "the truck"}, std::pair{"Acoplado", "the trailer"}}) {
    const auto found = RootsNamed(roots, name);
    if (found.size() == 1) kept.push_back({what, Ground(*found[0])});
  }
  for (const finish* goal : ComponentsInScene<finish>(roots))
    if (goal->object().activeInHierarchy() && goal->enabled())
      kept.push_back({"the goal", Ground(goal->object())});
  return kept;
}

// The built collider over segment `a`-`b`: a solid box on a part named "Fence" whose middle
// is the segment's.
bool HasCollider(const FenceLine& line, Vec2 a, Vec2 b) {
  // Parts are matched to segments by position alone: a segment from (0, 0) to (4, 0) needs a part
  // within 0.01 of (2, 0).
  const Vec2 middle = (a + b) * 0.5f;
  for (const auto& part : line.object().children()) {
    if (part->name() != "Fence" || !part->activeInHierarchy()) continue;
    const Collider* solid = ColliderOf(*part, false);
    if (solid && solid->enabled() && glm::distance(Ground(*part), middle) < 0.01f) return true;
  }
  return false;
}

void CheckSegments(const FenceLine& line, LevelProblems& problems) {
  const std::vector<Vec2> polygon = line.WorldPolygon();
  // Four points make four segments when closed, three when open. With no points the open count
  // wraps round to a huge number, and the size test in the loop is what stops it.
  const std::size_t segments = line.closed ? polygon.size() : polygon.size() - 1;
  for (std::size_t i = 0; i < segments && polygon.size() >= 2; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    if (!HasCollider(line, a, b))
      problems.Add(line.object(), "segment " + std::to_string(i) + " from " + Where(a) + " to " + Where(b) +
                                      " has no solid collider: the rig drives through it");
  }
}

}  // namespace

// Counts the edges crossed by a ray from `p` towards larger x; an odd count means inside. In the
// square (0,0), (4,0), (4,4), (0,4), the point (1,2) crosses only the edge at x = 4, so it is
// inside. The first test also skips level edges, which would divide by zero. An empty polygon
// holds nothing.
bool Inside(const std::vector<Vec2>& polygon, Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void CheckFences(const SceneRoots& roots, LevelProblems& problems) {
  std::vector<const FenceLine*> lines, closed;
  for (const FenceLine* line : ComponentsInScene<FenceLine>(roots)) {
    if (!line->object().activeInHierarchy()) continue;
    lines.push_back(line);
    // Fewer than three points enclose no area.
    if (line->closed && line->WorldPolygon().size() >= 3) closed.push_back(line);
    CheckSegments(*line, problems);
  }
  if (lines.empty()) {
    problems.Add("FenceLine", "missing: no fence line keeps the rig in the level");
    return;
  }
  if (closed.empty()) {
    problems.Add("FenceLine", "no closed fence line: the rig finds the way out at an open end");
    return;
  }
  // The closed line that keeps the most in; a level needs one that keeps everything.
  const std::vector<Kept> kept = WhatIsKept(roots);
  const FenceLine* best = nullptr;
  std::vector<const Kept*> bestOutside;
  for (const FenceLine* line : closed) {
    const std::vector<Vec2> polygon = line->WorldPolygon();
    std::vector<const Kept*> outside;
    for (const Kept& k : kept)
      if (!Inside(polygon, k.at)) outside.push_back(&k);
    // On a tie the earlier line stays, so the one problem reported names the line that comes
    // nearest to holding everything.
    if (!best || outside.size() < bestOutside.size()) {
      best = line;
      bestOutside = outside;
    }
  }
  if (bestOutside.empty()) return;
  std::string what;
  for (const Kept* k : bestOutside) what += (what.empty() ? "" : ", ") + k->what + " at " + Where(k->at);
  problems.Add(
      best->object(),
      "no closed fence line has the truck, the trailer and the goal inside it; outside this one: " + what);
}

}  // namespace haul::levelcheck
