#include "engine/core/runtime.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/world.h"

namespace engine {
namespace {
RunConfig g_config;
std::function<float()> g_clock;
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void CatchStopSignal(int sig) { g_stopSignal = sig; }

float SleepingClock() {
  // Without a window to wait on, keep to about 60 frames a second.
  using clock = std::chrono::steady_clock;
  static auto last = clock::now();
  auto target = last + std::chrono::microseconds(16667);
  std::this_thread::sleep_until(target);
  auto now = clock::now();
  float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  return dt;
}
}  // namespace

long Runtime::Run(const RunConfig& config) {
  g_config = config;
  World& world = World::Get();
  long frame = 0;
  while (!world.quitRequested() && g_stopSignal == 0 &&
         (config.frames < 0 || frame < config.frames)) {
    float dt = config.headless ? config.fixedFrameTime : (g_clock ? g_clock() : SleepingClock());
    world.Step(dt);
    ++frame;
  }
  return frame;
}

const RunConfig& Runtime::config() { return g_config; }

void Runtime::StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = CatchStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
}

int Runtime::stopSignal() { return g_stopSignal; }

void Runtime::frameClock(std::function<float()> clock) { g_clock = std::move(clock); }

}  // namespace engine
