// A show routine that waits for an interstitial that never loads waits without limit: its
// frames must cost nothing the frames around it do not, so it allocates nothing and logs
// nothing once it is waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AdsAssets.h"
#include "support/TestWorld.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every new here is malloc and every delete free, so they match; GCC 12 cannot see that
// through the replaced operators when it inlines them and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation of this test program; the counting is all they do besides allocating.
// (The aligned forms are left to the library: they are freed by its own aligned deletes.)
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  if (void* p = operator new(size, std::nothrow)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = operator new[](size, std::nothrow)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace haul::testing {
namespace {

// Allocations and log lines of 120 frames of a scene that prepares an interstitial that never
// loads, with or without a shower waiting for it.
std::pair<long long, std::size_t> WaitingFrames(bool shower) {
  TestWorld w(AdsAssetsWithSettings("nofill", R"({"ads": false})"));
  w.prefs().SetInt("carpma", 1);
  const std::string scene =
      std::string(R"({"objects": [{"name": "Loader", "components": [{"type": "a_reklamiste"}]})") +
      (shower ? R"(, {"name": "Shower", "components": [{"type": "a_reklamgoster"}]})" : "") + "]}";
  EXPECT_TRUE(w.LoadText(scene));
  w.Run(5);
  EXPECT_EQ(w.engine().scheduler().routineCount(), shower ? 1u : 0u);
  const long long before = allocations;
  const std::size_t lines = w.log().lines().size();
  w.Run(120);
  return {allocations - before, w.log().lines().size() - lines};
}

TEST(WaitingShower, AllocatesAndLogsNothingWhileItWaits) {
  const auto [withoutAllocations, withoutLines] = WaitingFrames(false);
  const auto [withAllocations, withLines] = WaitingFrames(true);
  EXPECT_EQ(withAllocations, withoutAllocations);
  EXPECT_EQ(withLines, 0u);
  EXPECT_EQ(withoutLines, 0u);
}

}  // namespace
}  // namespace haul::testing
