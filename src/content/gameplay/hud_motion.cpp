/*
 * Both components restart their age in OnEnable and derive scale or alpha from it each frame, so a
 * reused object plays from the start.
 */
#include "content/gameplay/hud_motion.h"

#include "engine/core/time.h"
#include "engine/render/text.h"
#include "engine/ui/ui.h"

namespace content::gameplay {
using namespace engine;

void AppearPop::OnEnable() {
  if (!taken_) {
    // Taken once: a later appearance may find the scale of an interrupted pop, and taking that as
    // the rest size would shrink or grow the object for good.
    baseScale_ = transform().localScale();
    gameObject().GetComponentsInChildren<Graphic>(graphics_, true);
    taken_ = true;
  }
  age_ = 0;
  transform().localScale(baseScale_ * fromScale);
  Alpha(1);
}

void AppearPop::Update() {
  age_ += Time::deltaTime();
  float k = 1.0f;
  if (age_ < popTime) {
    // With the default values the scale goes from 0.4 to 1.15 at 0.175 s and is back at 1 at 0.25
    // s.
    float t = age_ / popTime;
    // Up to the overshoot in the first 70 %, settle in the rest.
    k = t < 0.7f ? mathf::Lerp(fromScale, overshoot, t / 0.7f)
                 : mathf::Lerp(overshoot, 1.0f, (t - 0.7f) / 0.3f);
  }
  transform().localScale(baseScale_ * k);
  if (holdTime < 0) return;
  float fadeAt = popTime + holdTime;
  if (age_ > fadeAt) Alpha(1.0f - mathf::Clamp01((age_ - fadeAt) / fadeTime));
  if (age_ >= fadeAt + fadeTime) gameObject().SetActive(false);
}

void AppearPop::Alpha(float a) {
  for (Graphic* g : graphics_) {
    Color c = g->color();
    c.a = a;
    g->color(c);
  }
}

void RiseAndFade::OnEnable() {
  if (!taken_) {
    gameObject().GetComponentsInChildren<TextMesh>(meshes_, true);
    taken_ = true;
  }
  age_ = 0;
  Alpha(1);
}

void RiseAndFade::Update() {
  float dt = Time::deltaTime();
  age_ += dt;
  // The speed falls to 30 % by the end of life: from 1.4 to 0.42 units a second by default. Alpha
  // stays full for the first half.
  float slow = 1.0f - mathf::Clamp01(age_ / life) * 0.7f;
  transform().Translate({0, riseSpeed * slow * dt});
  Alpha(1.0f - mathf::Clamp01((age_ - life * 0.5f) / (life * 0.5f)));
}

void RiseAndFade::Alpha(float a) {
  for (TextMesh* t : meshes_) {
    t->color(t->color().WithAlpha(a));
    t->outlineColor(t->outlineColor().WithAlpha(a));
  }
}

}  // namespace content::gameplay
