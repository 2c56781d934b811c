#include "screens/popups/cloud.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

void Cloud::Awake() {
  fSpeed = engine::Random::Range(0.1f, 0.5f);
  float size = engine::Random::Range(0.5f, 2.5f);
  transform().localScale({size, size});
  float y = transform().position().y;
  vTarget = {-12.0f, y};
  vReturn = {12.0f, y};
}

void Cloud::Update() {
  engine::Vec2 at = transform().position();
  engine::Vec2 to = vTarget - at;
  float step = fSpeed * engine::Time::deltaTime();
  float left = to.Length();
  if (left <= step) {
    transform().position(vReturn);  // reached: round again from the right
    return;
  }
  transform().position(at + to * (step / left));
}
