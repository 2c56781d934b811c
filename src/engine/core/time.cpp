/*
 * Keeps the frame clock, advancing real and game time together once a frame.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/program_state.h"

namespace engine {
namespace {
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Time::Reset);
}

void Time::Advance(float realDelta, float maxGameDelta) {
  // Written as a negation so that NaN becomes 0 too. A realDelta of 0.25 at scale 2 gives 0.1 real
  // and at most 0.2 game seconds.
  if (!(realDelta > 0.0f)) realDelta = 0.0f;
  if (realDelta > kMaxFrame) realDelta = kMaxFrame;
  unscaledDelta_ = realDelta;
  delta_ = std::min(realDelta * timeScale_, std::max(0.0f, maxGameDelta));
  unscaledTime_ += realDelta;
  time_ += delta_;
  ++frameCount_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0.0f;
  time_ = unscaledTime_ = 0.0;
  timeScale_ = 1.0f;
  fixedDelta_ = 1.0f / 60.0f;
  frameCount_ = 0;
}

}  // namespace engine
