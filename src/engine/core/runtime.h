#pragma once
// The main loop: steps the world frame by frame until quit or a frame limit.
#include <functional>

namespace engine {

struct RunConfig {
  bool headless = false;  // no window, no audio, fixed frame time
  long frames = -1;       // stop after this many frames (-1: until quit)
  float fixedFrameTime = 1.0f / 60.0f;
};

class Runtime {
 public:
  // Runs frames until the world asks to quit or the frame limit is reached. Answers the
  // number of frames run.
  static long Run(const RunConfig& config);
  static const RunConfig& config();
  // From now on SIGINT and SIGTERM end the run after the current frame, as a quit does, so
  // the game saves on the way out; a second one while it winds down ends it at once. Set
  // before the window opens, it also stands for SDL's own handling of them.
  static void StopOnSignals();
  // The signal that ended the run, or 0.
  static int stopSignal();
  // Frame-time source for windowed runs; the platform layer sets one that waits for vsync.
  static void frameClock(std::function<float()> clock);
};

}  // namespace engine
