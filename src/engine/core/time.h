#pragma once
// Frame clock. Game time is real frame time times the global time scale, capped at what
// physics can step in a frame.

namespace engine {

class Time {
 public:
  static float deltaTime() { return delta_; }                  // scaled
  static float unscaledDeltaTime() { return unscaledDelta_; }  // real
  static double time() { return time_; }                       // scaled, since start
  static double unscaledTime() { return unscaledTime_; }       // real, since start
  static float timeScale() { return timeScale_; }
  static void timeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  static float fixedDeltaTime() { return fixedDelta_; }
  static void fixedDeltaTime(float dt) { fixedDelta_ = dt; }
  static long frameCount() { return frameCount_; }
  // Longest real frame the clock accepts; a slower frame is counted as this long.
  static constexpr float kMaxFrame = 0.1f;

  // Called by the world once per frame. Game time grows by the real frame time times the time
  // scale, but by no more than maxGameDelta: what physics can step in one frame.
  static void Advance(float realDelta, float maxGameDelta);
  static void Reset();

 private:
  static inline float delta_ = 0.0f;
  static inline float unscaledDelta_ = 0.0f;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline float timeScale_ = 1.0f;
  static inline float fixedDelta_ = 1.0f / 60.0f;
  static inline long frameCount_ = 0;
};

}  // namespace engine
