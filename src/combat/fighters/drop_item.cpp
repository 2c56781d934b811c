#include "combat/fighters/drop_item.h"

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"

void DropItem::Awake() {
  _thisGameoject = &gameObject();
  _thisTran = &transform();
  if (!_thisSpriteRenderder) _thisSpriteRenderder = GetComponent<engine::SpriteRenderer>();
  if (!_thisRigi) _thisRigi = GetComponent<engine::Rigidbody2D>();
}

void DropItem::Update() {
  vCurrentPos = _thisTran->position();
  if (vCurrentPos.x > 10.0f || vCurrentPos.x < -10.0f || vCurrentPos.y < -6.3f)
    _thisGameoject->SetActive(false);
}

void DropItem::AddForce() {
  if (!_thisRigi) return;
  float u = engine::Random::Range(-1.0f, 1.0f);
  float r = engine::Random::Range(0.5f, 8.0f);
  _thisRigi->velocity({0, 0});
  _thisRigi->AddImpulse(engine::Vec2{u, 1.0f} * r);
  // It tumbles the way it was pushed.
  _thisRigi->angularVelocity(-u * 240.0f);
}

void DropItem::SetSprite(engine::Sprite* _spt) {
  if (_thisSpriteRenderder) _thisSpriteRenderder->sprite(_spt);
}
