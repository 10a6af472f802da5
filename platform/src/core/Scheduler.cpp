/*
 * Runs coroutines and repeated calls on behalf of behaviours, against the game time and frame
 * number the caller passes in. A routine runs at once up to its first suspension, and Tick resumes
 * it when its wait is over. Cancelling only marks entries; they are erased at the end of an
 * outermost Tick, so indices stay valid while called code starts or stops others.
 */
#include "haul/core/Scheduler.h"

#include <algorithm>

#include "haul/core/Behaviour.h"

namespace haul {

namespace {
// Game time is a sum of frame times; a wait that is due "now" must not slip a frame because
// of rounding in that sum.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
}

Scheduler::RoutineId Scheduler::StartRoutine(Behaviour& owner, Routine routine, double now,
                                             std::int64_t frame) {
  // The entry takes over the coroutine handle, which Kill or the destructor later destroys.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  const RoutineId id = nextId_++;
  routines_.push_back(RoutineEntry{id, &owner, h, now, frame});
  const std::size_t index = routines_.size() - 1;
  routines_[index].running = true;
  ++ticking_;
  h.resume();
  --ticking_;
  // The routine may have started others and moved the vector, so the entry is looked up again by
  // index.
  RoutineEntry& e = routines_[index];
  e.running = false;
  Suspended(e, now, frame);
  // A routine that finished or was stopped during its first run has no handle left, and gives 0.
  return e.handle ? id : 0;
}

void Scheduler::Suspended(RoutineEntry& e, double now, std::int64_t frame) {
  if (e.cancelled || e.handle.done()) {
    Kill(e);
    return;
  }
  const auto& p = e.handle.promise();
  // Tick skips entries suspended in its own frame, so a routine advances at most once per frame.
  e.suspendedFrame = frame;
  e.wakeTime = p.wait == Routine::WaitKind::Seconds ? now + p.seconds : now;
}

void Scheduler::Kill(RoutineEntry& e) {
  e.cancelled = true;
  // A coroutine must not be destroyed while it runs. One that stops itself is only marked here,
  // and Suspended kills it once it has yielded.
  if (e.handle && !e.running) {
    e.handle.destroy();
    e.handle = nullptr;
  }
}

void Scheduler::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e.id == id) Kill(e);
}

void Scheduler::Repeat(Behaviour& owner, std::string name, double firstDelay, double interval,
                       std::function<void()> call, double now) {
  repeats_.push_back(RepeatEntry{&owner, std::move(name), now + firstDelay, interval, std::move(call)});
}

void Scheduler::CancelRepeat(const Behaviour& owner, const std::string& name) {
  for (auto& r : repeats_)
    if (r.owner == &owner && r.name == name) r.cancelled = true;
}

bool Scheduler::IsRepeating(const Behaviour& owner, const std::string& name) const {
  return std::any_of(repeats_.begin(), repeats_.end(), [&](const RepeatEntry& r) {
    return !r.cancelled && r.owner == &owner && r.name == name;
  });
}

void Scheduler::CancelRoutines(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e.owner == &owner) Kill(e);
}

// Entries hold a plain pointer to their owner and Tick calls through it, so this must run before
// the owner is destroyed.
void Scheduler::CancelAll(const Behaviour& owner) {
  for (auto& r : repeats_)
    if (r.owner == &owner) r.cancelled = true;
  for (auto& e : routines_)
    if (e.owner == &owner) Kill(e);
}

void Scheduler::Tick(double now, std::int64_t frame) {
  ++ticking_;
  // Counted up front: repeats added by a call wait for the next Tick.
  const std::size_t repeatCount = repeats_.size();
  for (std::size_t i = 0; i < repeatCount; ++i) {
    // A repeat whose interval is shorter than the frame catches up, but never runs away.
    for (int guard = 0; guard < 1000; ++guard) {
      RepeatEntry& r = repeats_[i];
      if (r.cancelled || r.next > now + kTimeSlack) break;
      // Steps from the due time, not from now, so the rhythm does not drift. With next 1.0,
      // interval 0.5 and now 2.1 it calls for 1.0, 1.5 and 2.0 and leaves 2.5. Due times that pass
      // while the owner is inactive are used up without a call.
      r.next += r.interval > 0 ? r.interval : 1e9;
      if (!r.owner->isActiveAndEnabled()) continue;
      auto call = r.call;  // the call may add repeats and move the vector
      call();
    }
  }
  const std::size_t routineCount = routines_.size();
  for (std::size_t i = 0; i < routineCount; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.cancelled || !e.handle || e.suspendedFrame >= frame) continue;
    if (e.wakeTime > now + kTimeSlack) continue;
    if (!e.owner->isActiveAndEnabled()) continue;
    auto& promise = e.handle.promise();
    if (promise.wait == Routine::WaitKind::Completion) {
      if (promise.until && !promise.until->IsDone()) continue;
      promise.until.reset();  // what it waited for is not kept alive past the wait
    }
    e.running = true;
    e.handle.resume();
    RoutineEntry& after = routines_[i];
    after.running = false;
    Suspended(after, now, frame);
  }
  --ticking_;
  if (ticking_ == 0) Compact();
}

void Scheduler::Compact() {
  std::erase_if(repeats_, [](const RepeatEntry& r) { return r.cancelled; });
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled && !e.handle; });
}

std::size_t Scheduler::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.cancelled; }));
}

std::size_t Scheduler::repeatCount() const {
  return static_cast<std::size_t>(
      std::count_if(repeats_.begin(), repeats_.end(), [](const RepeatEntry& r) { return !r.cancelled; }));
}

}  // namespace haul
