#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "haul/core/Routine.h"

namespace haul {

class Behaviour;

// Timed repeats and timed routines of the behaviours, run on game time in the frame pass.
// Everything scheduled belongs to one behaviour and is cancelled with it.
class Scheduler {
 public:
  using RoutineId = std::uint64_t;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs the routine's first step at once; returns 0 if it finished in that step.
  RoutineId StartRoutine(Behaviour& owner, Routine routine, double now, std::int64_t frame);
  void StopRoutine(RoutineId id);

  void Repeat(Behaviour& owner, std::string name, double firstDelay, double interval,
              std::function<void()> call, double now);
  void CancelRepeat(const Behaviour& owner, const std::string& name);
  bool IsRepeating(const Behaviour& owner, const std::string& name) const;

  void CancelRoutines(const Behaviour& owner);
  // Drops every repeat and routine of the behaviour.
  void CancelAll(const Behaviour& owner);

  // Calls the repeats that are due at game time `now` and resumes the routines whose wait
  // is over. Work scheduled during the tick waits for a later one.
  void Tick(double now, std::int64_t frame);

  std::size_t routineCount() const;
  std::size_t repeatCount() const;

 private:
  struct RoutineEntry {
    RoutineId id;
    Behaviour* owner;
    Routine::Handle handle;
    double wakeTime;
    std::int64_t suspendedFrame;
    bool running = false;
    bool cancelled = false;
  };
  struct RepeatEntry {
    Behaviour* owner;
    std::string name;
    double next;
    double interval;
    std::function<void()> call;
    bool cancelled = false;
  };

  void Suspended(RoutineEntry& e, double now, std::int64_t frame);
  void Kill(RoutineEntry& e);
  void Compact();

  std::vector<RoutineEntry> routines_;
  std::vector<RepeatEntry> repeats_;
  RoutineId nextId_ = 1;
  int ticking_ = 0;
};

}  // namespace haul
