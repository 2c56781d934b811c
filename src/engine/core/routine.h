#pragma once
// Routines: C++20 coroutines started on a component.
//
//   engine::Routine IeShot() {
//     co_await engine::WaitForSeconds(0.5f);   // game (scaled) time
//     co_await engine::WaitForSecondsRealtime(1);
//     co_await engine::NextFrame();
//     co_await engine::WaitUntil([&] { return ready; });
//     co_await IeOther();                       // runs another routine to its end
//   }
//   StartCoroutine(IeShot());
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, GameTime, RealTime, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;  // target time for GameTime / RealTime
    long frameSet = 0;   // frame in which the wait began
    std::function<bool()> condition;
    Handle child;                    // routine this one is waiting for
    std::coroutine_handle<> parent;  // routine waiting for this one

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Frames are kept by size when they end and handed to the next routine of that size: a
    // routine started again and again (a pooled effect's life) allocates nothing after the
    // first ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    struct WaitAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitUntil w);
    Routine&& await_transform(Routine&& r) { return std::move(r); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it at once until it first waits; the caller resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
    caller.promise().child = handle_;
    caller.promise().wait = WaitKind::None;
    handle_.promise().parent = caller;
    return handle_;
  }
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Drives one started routine (and the routines it waits for) frame by frame.
class RoutineRunner {
 public:
  explicit RoutineRunner(Routine::Handle top) : top_(top) {}
  RoutineRunner(RoutineRunner&& o) noexcept : top_(std::exchange(o.top_, {})) {}
  RoutineRunner& operator=(RoutineRunner&& o) noexcept {
    if (this != &o) {
      Destroy();
      top_ = std::exchange(o.top_, {});
    }
    return *this;
  }
  ~RoutineRunner() { Destroy(); }

  // Runs the routine until its first wait. Answers false when it already ended.
  bool Begin();
  // Resumes the innermost routine if its wait is over. Answers false once the routine ended.
  bool Tick(double gameTime, double realTime, long frame);
  bool done() const { return !top_ || top_.done(); }
  void Destroy() {
    if (top_) top_.destroy();
    top_ = {};
  }

 private:
  Routine::Handle Innermost() const;
  Routine::Handle top_;
};

}  // namespace engine
