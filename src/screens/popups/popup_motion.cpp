/*
 * Moves popups on unscaled time. OnEnable restarts the age at zero, and Apply turns that age into
 * scale and alpha, repeated by Update until the duration is used up; a second component turns its
 * object at a steady rate.
 */
#include "screens/popups/popup_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/ui.h"

void PopupAppear::OnEnable() {
  _age = 0.0f;
  Apply();
}

void PopupAppear::Update() {
  if (_age >= time) return;
  _age += engine::Time::unscaledDeltaTime();
  Apply();
}

void PopupAppear::Apply() {
  float t = std::clamp(time > 0 ? _age / time : 1.0f, 0.0f, 1.0f);
  // Ease out with a little overshoot, so it lands with a bounce.
  constexpr float c1 = 1.7f, c3 = c1 + 1.0f;
  // With the default fields, t = 0 gives ease 0 and scale 0.7, t = 0.5 gives ease 1.0875 and scale
  // about 1.026, and t = 1 settles at 1.
  float ease = 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
  float s = fromScale + (1.0f - fromScale) * ease;
  transform().localScale({s, s});
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
  group->alpha(std::min(1.0f, t * 2.5f));
}

void TurnInRealTime::Update() {
  transform().localRotation(transform().localRotation() -
                            fSpeed * engine::Time::unscaledDeltaTime());
}
