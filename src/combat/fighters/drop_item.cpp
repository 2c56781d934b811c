#include "combat/fighters/drop_item.h"

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "flow/game_math.h"

namespace {
// About an item's half height: it touches the ground this far above its middle.
constexpr float kSinkMargin = 0.3f;
}  // namespace

void DropItem::Awake() {
  _thisGameoject = &gameObject();
  _thisTran = &transform();
  if (!_thisSpriteRenderder) _thisSpriteRenderder = GetComponent<engine::SpriteRenderer>();
  if (!_thisRigi) _thisRigi = GetComponent<engine::Rigidbody2D>();
  if (_thisSpriteRenderder) iOrderInAir_ = _thisSpriteRenderder->sortingOrder();
}

void DropItem::OnEnable() {
  if (_thisSpriteRenderder) _thisSpriteRenderder->sortingOrder(iOrderInAir_);
}

void DropItem::Update() {
  vCurrentPos = _thisTran->position();
  // Down at the ground it goes behind it, as into the grass, rather than slide over the earth.
  if (fGroundLine && _thisSpriteRenderder && vCurrentPos.y < *fGroundLine + kSinkMargin)
    _thisSpriteRenderder->sortingOrder(iOrderBehindGround);
  // Gone only once off the picture: the camera shows more of the field than 10 units either
  // side, where an item would vanish in plain sight.
  if (vCurrentPos.x > GameMath::FIELD_HALF_WIDTH || vCurrentPos.x < -GameMath::FIELD_HALF_WIDTH ||
      vCurrentPos.y < GameMath::FIELD_BOTTOM)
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
