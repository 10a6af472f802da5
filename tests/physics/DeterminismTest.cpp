/*
 * Runs one busy scene twice, here and in a fresh child process, and compares the hash of the
 * physics state after each of 200 steps. The child runs only the writer test, which finds the
 * output path in an environment variable and writes one hash per line for the parent to read back.
 * Without that variable the writer skips itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "haul/physics/PhysicsWorld.h"
#include "physics/PhysicsScene.h"
#include "support/ChildProcess.h"

namespace haul::testing {
namespace {

// A pile that tumbles, a sphere rolling into it and a kinematic sweeper: per-step hashes.
std::vector<std::uint64_t> RunPile() {
  TestWorld w;
  AddGround(w);
  // Four layers of three boxes with growing mass. Box 7, for example, stands at x = 1.01, y = 0.5
  // + 2 * 1.05 = 2.6, z = 0.3 and weighs 8. The 0.05 m gaps let the upper layers drop.
  for (int i = 0; i < 12; ++i)
    AddBox(w, "Box" + std::to_string(i),
           Vec3(float(i % 3) * 1.01f, 0.5f + float(i / 3) * 1.05f, float(i % 2) * 0.3f), Vec3(1),
           1 + float(i));
  SceneObject* ball = w.engine().CreateObject("Ball");
  ball->transform().localPosition = Vec3(-6, 0.5f, 0);
  ball->AddComponent<RigidBody>()->velocity = Vec3(8, 0, 0.5f);
  ball->AddComponent<SphereCollider>();
  SceneObject* sweeper = AddBox(w, "Sweeper", Vec3(6, 1, -4), Vec3(0.5f, 2, 0.5f), 1);
  sweeper->GetComponent<RigidBody>()->isKinematic = true;
  std::vector<std::uint64_t> hashes;
  for (int i = 0; i < 200; ++i) {
    // Moves 8 m in all, from z = -4 to 4, by its transform rather than by a velocity.
    sweeper->transform().localPosition.z += 0.04f;
    Steps(w, 1);
    hashes.push_back(w.physics().StateHash());
  }
  return hashes;
}

TEST(PhysicsDeterminism, WritesHashesForAFreshProcess) {
  const char* out = std::getenv("HAUL_PHYSICS_HASH_FILE");
  if (!out) GTEST_SKIP() << "run by SameStateStepForStepInAFreshProcess";
  std::ofstream f(out);
  for (std::uint64_t h : RunPile()) f << h << "\n";
}

TEST(PhysicsDeterminism, SameStateStepForStepInAFreshProcess) {
  const std::vector<std::uint64_t> here = RunPile();
  ASSERT_NE(here.front(), here.back());  // it does move
  // The process id keeps test runs going on at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() / ("haul_hash_" + std::to_string(getpid()));
  const ChildResult child = RunTestsAgain("PhysicsDeterminism.WritesHashesForAFreshProcess",
                                          {{"HAUL_PHYSICS_HASH_FILE", file.string()}});
  ASSERT_TRUE(child.Passed()) << child.output;
  std::ifstream in(file);
  std::vector<std::uint64_t> there;
  for (std::uint64_t h; in >> h;) there.push_back(h);
  std::filesystem::remove(file);
  // Checked before the loop, which indexes both lists, so a short file fails here.
  ASSERT_EQ(there.size(), here.size());
  for (std::size_t i = 0; i < here.size(); ++i) ASSERT_EQ(there[i], here[i]) << "step " << i;
}

}  // namespace
}  // namespace haul::testing
