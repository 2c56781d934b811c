/*
 * Steps the world until it asks to quit, a stop signal has been caught or the frame limit is
 * reached. Each frame takes its length from a fixed value when headless, else from the platform's
 * clock or a sleeping one, and hands it to World::Step. The config, clock and caught signal are
 * file-wide state, and windowed frames are timed for the trace while one is open.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include "engine/core/program_state.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace engine {
namespace {
RunConfig g_config;
std::function<float()> g_clock;
// The handler does nothing but store here, since little else is allowed inside a signal handler;
// the loop reads it between frames.
volatile std::sig_atomic_t g_stopSignal = 0;
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] {
  g_config = RunConfig();
  g_stopSignal = 0;
});

extern "C" void CatchStopSignal(int sig) { g_stopSignal = sig; }

float SleepingClock() {
  // Without a window to wait on, keep to about 60 frames a second.
  using clock = std::chrono::steady_clock;
  static auto last = clock::now();
  // Counted from the last wake-up, not a fixed grid, so a late frame is not made up for. When the
  // work took over 16.667 ms the target is past and the sleep returns at once.
  auto target = last + std::chrono::microseconds(16667);
  std::this_thread::sleep_until(target);
  auto now = clock::now();
  float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  return dt;
}
// How long windowed frames take (their work: logic, physics, drawing and presenting), told to
// the trace once a second: {"event":"frames","frames":N,"median_ms":..,"worst_ms":..}.
// Headless runs leave it out, so that their traces stay the same from run to run.
class FrameTimes {
 public:
  using clock = std::chrono::steady_clock;
  void Add(clock::time_point start, clock::time_point end) {
    float ms = std::chrono::duration<float, std::milli>(end - start).count();
    if (frames_ == 0) since_ = start;
    samples_[size_t(frames_) % samples_.size()] = ms;  // past the room: the latest frames
    worst_ = std::max(worst_, ms);
    ++frames_;
    if (end - since_ >= std::chrono::seconds(1)) Report();
  }

 private:
  void Report() {
    size_t n = std::min(size_t(frames_), samples_.size());
    auto mid = samples_.begin() + long(n / 2);
    std::nth_element(samples_.begin(), mid, samples_.begin() + long(n));
    float median = *mid;
    // For an even count the median is the mean of the two middle values. With 1, 2, 3, 4 mid holds
    // 3, the largest before it is 2, and the result is 2.5.
    if (n % 2 == 0) median = (median + *std::max_element(samples_.begin(), mid)) * 0.5f;
    auto round = [](float ms) { return std::round(double(ms) * 100.0) / 100.0; };
    Trace::Event("frames",
                 {{"frames", frames_}, {"median_ms", round(median)}, {"worst_ms", round(worst_)}});
    // A count of 0 makes the next Add start a new one-second window.
    frames_ = 0;
    worst_ = 0.0f;
  }
  std::array<float, 4096> samples_{};
  long frames_ = 0;
  float worst_ = 0.0f;
  clock::time_point since_;
};
}  // namespace

long Runtime::Run(const RunConfig& config) {
  g_config = config;
  World& world = World::Get();
  FrameTimes times;
  long frame = 0;
  while (!world.quitRequested() && g_stopSignal == 0 &&
         (config.frames < 0 || frame < config.frames)) {
    float dt = config.headless ? config.fixedFrameTime : (g_clock ? g_clock() : SleepingClock());
    auto start = FrameTimes::clock::now();
    world.Step(dt);
    if (!config.headless && Trace::enabled()) times.Add(start, FrameTimes::clock::now());
    ++frame;
  }
  return frame;
}

const RunConfig& Runtime::config() { return g_config; }

void Runtime::StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = CatchStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action once a signal is caught, so the same signal again
  // ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
}

int Runtime::stopSignal() { return g_stopSignal; }

void Runtime::frameClock(std::function<float()> clock) { g_clock = std::move(clock); }

}  // namespace engine
