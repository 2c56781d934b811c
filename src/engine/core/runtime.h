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
  // Frame-time source for windowed runs; the platform layer sets one that waits for vsync.
  static void frameClock(std::function<float()> clock);
};

}  // namespace engine
