/*
 * Caches the object's sprite renderer on waking, then passes pictures and drawing order on to it,
 * skipping both while none is known.
 */
#include "combat/projectiles/arrow_detail.h"

#include "engine/render/sprite.h"

void ArrowDetail::Awake() {
  if (!_thisSpriteRenderder) _thisSpriteRenderder = GetComponent<engine::SpriteRenderer>();
}

void ArrowDetail::SetSprite(engine::Sprite* sprite) {
  if (_thisSpriteRenderder) _thisSpriteRenderder->sprite(sprite);
}

void ArrowDetail::SetOrderLayer(int order) {
  if (_thisSpriteRenderder) _thisSpriteRenderder->sortingOrder(order);
}
