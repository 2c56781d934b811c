#include "engine/core/routine.h"

#include "engine/core/sanitizer.h"
#include "engine/core/time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto parent = h.promise().parent;
  if (parent) {
    // Hand control back to the routine that awaited this one.
    Handle::from_address(parent.address()).promise().child = {};
    return parent;
  }
  // With no parent to continue, control returns to whoever called resume.
  return std::noop_coroutine();
}

namespace {
constexpr double kTimeEpsilon = 1e-6;

// Sizes in steps of 64 bytes up to 1 KiB; larger frames come and go as they are. The sanitizer
// build sees every frame come and go, so that a use after the end is still caught.
constexpr bool kKeepFrames = !ARROWDUEL_ASAN;
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameSizes = 16;
constexpr std::size_t kFramesAtOnce = 8;
struct KeptFrame {
  KeptFrame* next;
};
KeptFrame* g_kept[kFrameSizes] = {};

// Rounds up: 1 to 64 bytes give class 1, 65 gives 2, 1024 gives 16. 1025 gives 17, which is past
// the kept classes.
std::size_t SizeClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = SizeClass(size);
  if (!kKeepFrames || c == 0 || c > kFrameSizes) return ::operator new(size);
  if (!g_kept[c - 1]) {
    // A size's frames come several at a time, kept for good: a shot of five arrows at once
    // (five routines) allocates once, and only when more are running than ever before.
    char* batch = static_cast<char*>(::operator new(c* kFrameStep* kFramesAtOnce));
    for (std::size_t i = 0; i < kFramesAtOnce; ++i) {
      auto* f = reinterpret_cast<KeptFrame*>(batch + i * c * kFrameStep);
      f->next = g_kept[c - 1];
      g_kept[c - 1] = f;
    }
  }
  KeptFrame* f = g_kept[c - 1];
  g_kept[c - 1] = f->next;
  return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  std::size_t c = SizeClass(size);
  if (!kKeepFrames || c == 0 || c > kFrameSizes) {
    ::operator delete(frame);
    return;
  }
  // The link is written into the ended frame's own memory, so keeping it needs no further
  // allocation.
  auto* f = static_cast<KeptFrame*>(frame);
  f->next = g_kept[c - 1];
  g_kept[c - 1] = f;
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
      // An empty condition counts as met, so it waits only for the next frame.
      ready = !p.condition || p.condition();
      break;
  }
  if (!ready) return true;
  // Cleared before resuming, since the resumed code may record its next wait in this same promise.
  p.wait = Routine::WaitKind::None;
  p.condition = nullptr;
  h.resume();
  // Asks the outermost routine, because h may have ended and handed control to its parent during
  // the resume.
  return !top_.done();
}

}  // namespace engine
