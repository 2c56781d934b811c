#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto parent = h.promise().parent;
  if (parent) {
    // Hand control back to the routine that awaited this one.
    Handle::from_address(parent.address()).promise().child = {};
    return parent;
  }
  return std::noop_coroutine();
}

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::GameTime;
  until = Time::time() + w.seconds;
  frameSet = Time::frameCount();
  return {};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(
    WaitForSecondsRealtime w) {
  wait = WaitKind::RealTime;
  until = Time::unscaledTime() + w.seconds;
  frameSet = Time::frameCount();
  return {};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  frameSet = Time::frameCount();
  return {};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  condition = std::move(w.condition);
  frameSet = Time::frameCount();
  return {};
}

Routine::Handle RoutineRunner::Innermost() const {
  Routine::Handle h = top_;
  while (h && h.promise().child) h = h.promise().child;
  return h;
}

bool RoutineRunner::Begin() {
  if (!top_) return false;
  top_.resume();
  return !top_.done();
}

bool RoutineRunner::Tick(double gameTime, double realTime, long frame) {
  if (done()) return false;
  Routine::Handle h = Innermost();
  auto& p = h.promise();
  // A wait that began this frame is first checked on the next frame.
  if (p.frameSet >= frame) return true;
  bool ready = false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Frame:
      ready = true;
      break;
    case Routine::WaitKind::GameTime:
      ready = gameTime + kTimeEpsilon >= p.until;
      break;
    case Routine::WaitKind::RealTime:
      ready = realTime + kTimeEpsilon >= p.until;
      break;
    case Routine::WaitKind::Until:
      ready = !p.condition || p.condition();
      break;
  }
  if (!ready) return true;
  p.wait = Routine::WaitKind::None;
  p.condition = nullptr;
  h.resume();
  return !top_.done();
}

}  // namespace engine
