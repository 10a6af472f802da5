#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace haul {

// Awaitables of a timed routine. Waits run on game time: at a time scale of 0 a
// WaitForSeconds stands still, while NextFrame goes on resuming every frame.
struct WaitForSeconds {
  float seconds;  // game seconds
};
struct NextFrame {};

// Something that finishes on its own, outside game time (a web request). A routine that
// co_awaits it goes on in the first frame pass that finds it done, whatever the time scale.
class Completion {
 public:
  virtual ~Completion() = default;
  virtual bool IsDone() const = 0;
};

// What a routine can co_await besides the two waits: a handle that tells its completion and,
// once that is done, gives its result, which is then the value of the co_await.
template <class T>
concept AwaitsCompletion = requires(const T& t) {
  { t.completion() } -> std::convertible_to<std::shared_ptr<const Completion>>;
  t.result();
};

// A timed routine: a C++20 coroutine that a behaviour starts with StartCoroutine. Its first
// step runs at once, inside StartCoroutine; after each co_await the scheduler resumes it in
// the frame pass once the wait is over. It ends with its behaviour's object.
class Routine {
 public:
  enum class WaitKind { None, Frame, Seconds, Completion };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    std::shared_ptr<const Completion> until;  // WaitKind::Completion

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Game logic throws nothing; an escaping exception is a programming error.
    void unhandled_exception() noexcept { std::terminate(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitForSeconds w) noexcept {
      wait = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    Suspend await_transform(NextFrame) noexcept {
      wait = WaitKind::Frame;
      seconds = 0;
      return {};
    }
    // Something already done does not wait at all.
    template <AwaitsCompletion T>
    auto await_transform(const T& awaited) {
      struct Awaiter {
        T awaited;
        bool await_ready() const { return awaited.completion()->IsDone(); }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        auto await_resume() const { return awaited.result(); }
      };
      wait = WaitKind::Completion;
      seconds = 0;
      until = awaited.completion();
      return Awaiter{awaited};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace haul
