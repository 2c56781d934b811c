#include "combat/projectiles/arrow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "combat/fighters/battle_links.h"
#include "combat/fighters/body_component.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow_detail.h"
#include "combat/projectiles/physics_layers.h"
#include "combat/projectiles/the_collider.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/trail.h"
#include "flow/game_math.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/item_data.h"
#include "progression/the_weapon_manager.h"
#include "screens/the_sound_manager.h"

using engine::GameObject;
using engine::Vec2;
using TheEnumManager::COLLIDER;
using TheEnumManager::KIND_OF_ARROW;
using TheEnumManager::KIND_OF_CHARACTER;
using SOUND = TheSoundManager::SOUND;

namespace {
constexpr float kRecontactWindow = 0.1f;  // seconds in which a contact seen again is the same
constexpr float kSink = 0.15f;            // how deep a stuck arrow goes into what it struck
constexpr int kBehindBody = -20;          // a stuck copy's order when the part has no sprite
constexpr int kInGround = -11;            // just behind the backgrounds' ground layer (-10)
// An arrow through a crowd: every part of two bodies, their gear and the ground in one window.
constexpr size_t kContactRoom = 32;
// The field's bounds. The camera shows 12.45 units either side of the middle: past 13 even the
// tail of an arrow flying level has left the picture, so a miss is seen to fly off it.
constexpr float kFieldHalfWidth = GameMath::FIELD_HALF_WIDTH;
constexpr float kFieldBottom = GameMath::FIELD_BOTTOM;

using fighters::Play;
using fighters::Score;
}  // namespace

engine::Vec2 Arrow::CURRENT_POS() const { return transform().position(); }
void Arrow::CURRENT_POS(engine::Vec2 p) { transform().position(p); }

bool Arrow::IsOwnedByPlayer() const { return _ownerKind == KIND_OF_CHARACTER::character; }

void Arrow::Awake() {
  physics_layers::EnsureCollisionMatrix();
  _thisTran = &transform();
  _thisGameobject = &gameObject();
  _thisRigi = GetComponent<engine::Rigidbody2D>();
  _thisCollider2D = GetComponent<engine::Collider2D>();
  _thisSpriteRenderder = GetComponent<engine::SpriteRenderer>();
  _thisCollider = GetComponent<TheCollider>();
  if (engine::Transform* first = transform().GetChild(0))
    _thisTrailRenderder = first->gameObject().GetComponent<engine::TrailRenderer>();
  _contacts.reserve(kContactRoom);
  LookUp(eWeapon);
}

void Arrow::LookUp(TheEnumManager::WEAPON weapon) {
  eWeapon = weapon;
  TheWeaponManager* catalogue = TheWeaponManager::Instance();
  DATA = catalogue ? catalogue->GetWeapon(weapon) : nullptr;
}

void Arrow::Init(CharacterBase* _from) {
  CancelInvoke();
  StopAllCoroutines();
  bAllowRotation = true;
  ALIVE = true;
  gameObject().SetLayerRecursively(physics_layers::kLaunching);
  _CharacterOwner = _from;
  _ownerKind = _from && _from->DATA ? _from->DATA->eKindOfCharacter : KIND_OF_CHARACTER::character;
  // One template serves every bow: the arrow takes the look of the shooter's weapon.
  if (eKindOfArrow == KIND_OF_ARROW::arrow && _from && _from->WEAPON &&
      _from->WEAPON->eKindOfArrow == KIND_OF_ARROW::arrow) {
    if (_from->WEAPON->eWeapon != eWeapon || !DATA) LookUp(_from->WEAPON->eWeapon);
    // Named in place: a shot allocates nothing.
    char look[64];
    std::string_view weapon = TheEnumManager::ToString(eWeapon);
    int n = std::snprintf(look, sizeof look, "Arrows/%.*s", static_cast<int>(weapon.size()),
                          weapon.data());
    std::string_view name(look, static_cast<size_t>(std::clamp(n, 0, int(sizeof look) - 1)));
    if (engine::Sprite* sprite = engine::Sprites::Find(name); sprite && _thisSpriteRenderder)
      _thisSpriteRenderder->sprite(sprite);
  }
  _contacts.clear();
  _hitCollider = nullptr;
  _hitArrow = nullptr;
  _hitBodyCompoment = nullptr;
  TheEventManager::PostEvent_OnNewArrow(this);
  if (eKindOfArrow == KIND_OF_ARROW::arrow)
    Invoke(
        "Destroy", [this] { Destroy(); }, 3.0f);
  bCanBeHitMysefl = false;
  bCanCauseDamage = true;
  _thrownOffCover = false;
  Invoke(
      "SetUpCanbeDamgage", [this] { SetUpCanbeDamgage(); }, 0.02f);
  Invoke(
      "SetUpCanBeHitMySefl", [this] { SetUpCanBeHitMySefl(); }, 0.5f);
  _vCurveVelocity = {};
  if (_thisRigi) {
    _thisRigi->velocity({});
    _thisRigi->angularVelocity(0.0f);
  }
  if (!IsOwnedByPlayer()) {
    fTimeBezier = 0.0f;
    SetPhysicArrow(false);
  } else {
    SetPhysicArrow(true);
  }
}

void Arrow::StandFor(CharacterBase* owner, const WeaponData* weapon) {
  _CharacterOwner = owner;
  _ownerKind = owner ? owner->Kind() : KIND_OF_CHARACTER::enemy_soldier;
  DATA = weapon;
  if (weapon) eWeapon = weapon->eWeapon;
}

void Arrow::SetUpCanbeDamgage() {
  gameObject().SetLayerRecursively(IsOwnedByPlayer() ? physics_layers::kPlayerProjectile
                                                     : physics_layers::kEnemyProjectile);
}

void Arrow::SetUpCanBeHitMySefl() { bCanBeHitMysefl = true; }

void Arrow::Explosion() {}

void Arrow::HandleFireballExplosion(Fireball*) {
  if (eKindOfArrow == KIND_OF_ARROW::arrow) AddAntiForce(0.2f);
}

void Arrow::OnEnable() {
  if (_thisTrailRenderder) _thisTrailRenderder->Clear();
  Invoke(
      "ShowTrail", [this] { ShowTrail(); }, 0.05f);
  TheEventManager::OnFireballExplosion += FireballEvent(this, &Arrow::HandleFireballExplosion);
}

void Arrow::OnDisable() {
  if (_thisTrailRenderder) {
    _thisTrailRenderder->time(0.0f);
    _thisTrailRenderder->Clear();
  }
  TheEventManager::OnFireballExplosion -= FireballEvent(this, &Arrow::HandleFireballExplosion);
}

void Arrow::Update() {
  Vec2 p = CURRENT_POS();
  if (p.x > kFieldHalfWidth || p.x < -kFieldHalfWidth || p.y < kFieldBottom) {
    Destroy();
    return;
  }
  if (!_thisRigi) return;
  if (_thisRigi->bodyType() != engine::BodyType::Dynamic) {
    FollowCurve();
    return;
  }
  if (bAllowRotation && eKindOfArrow != KIND_OF_ARROW::fireball) {
    Vec2 v = _thisRigi->velocity();
    if (v.SqrLength() > 1e-8f) _thisRigi->rotation(std::atan2(v.y, v.x) * engine::kRad2Deg - 90.0f);
  }
}

void Arrow::FollowCurve() {
  if (engine::Time::timeScale() == 0.0f) return;
  float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  fTimeBezier += dt * fSpeedBezier;
  Vec2 from = CURRENT_POS();
  Vec2 p = _thisBezierPath.GetBezier(vBeginPos, vTargetPos, fBezierHigh, fTimeBezier);
  vCurrenPos = p;
  _vCurveVelocity = (p - from) / dt;
  if (eKindOfArrow != KIND_OF_ARROW::fireball && p != from)
    transform().rotation(GetRotaion(transform(), p));
  transform().position(p);
}

void Arrow::AddForce(engine::Vec2 _force) {
  if (eKindOfArrow == KIND_OF_ARROW::fireball || !_thisRigi ||
      _thisRigi->bodyType() != engine::BodyType::Dynamic)
    return;
  _thisRigi->velocity({});
  _thisRigi->AddImpulse(_force);
}

void Arrow::AddAntiForce(float _factor) {
  if (eKindOfArrow == KIND_OF_ARROW::fireball || !_thisRigi ||
      _thisRigi->bodyType() != engine::BodyType::Dynamic)
    return;
  Vec2 v = _thisRigi->velocity();
  _thisRigi->velocity({});
  _thisRigi->AddImpulse(-v * _factor);
}

void Arrow::SetBezierPath(engine::Vec2 _begin, engine::Vec2 _target, float _high) {
  vTargetPos = _target;
  vBeginPos = _begin;
  float d = Vec2::Distance(_begin, _target);
  fBezierHigh = _high != 0.0f ? d / _high : 0.0f;
  if (DATA)
    fSpeedBezier = DATA->GetSpeed(d);
  else
    engine::Log::Debug("DATA=null");
}

void Arrow::SetPhysicArrow(bool _withPhysic) {
  if (_thisCollider2D) _thisCollider2D->isTrigger(!_withPhysic);
  if (!_thisRigi) return;
  bool leavesCurve = _withPhysic && _thisRigi->bodyType() != engine::BodyType::Dynamic;
  _thisRigi->bodyType(_withPhysic ? engine::BodyType::Dynamic : engine::BodyType::Kinematic);
  // Off the curve it goes on as fast as it went along it, then falls.
  if (leavesCurve) _thisRigi->velocity(_vCurveVelocity);
}

engine::Sprite* Arrow::GetSprite() const {
  return _thisSpriteRenderder ? _thisSpriteRenderder->sprite() : nullptr;
}

float Arrow::GetRotaion(const engine::Transform& _tran, engine::Vec2 _target) {
  Vec2 d = _target - _tran.position();
  return std::atan2(d.y, d.x) * engine::kRad2Deg - 90.0f;
}

void Arrow::Destroy() {
  if (gameObject().destroyed()) return;
  CancelInvoke("Destroy");  // the flight is over, whatever ended it
  TheEventManager::PostEvent_OnDestroyArrow(this);
  if (!IsOwnedByPlayer() && eKindOfArrow == KIND_OF_ARROW::arrow && !bKeptForNextShot) {
    engine::Destroy(&gameObject());
    return;
  }
  engine::Physics2D::Teleport(transform(), vHidingPos);
  gameObject().SetActive(false);
}

void Arrow::ShowTrail() {
  if (_thisTrailRenderder) _thisTrailRenderder->time(0.4f);
}

void Arrow::OnTriggerEnter2D(engine::Collider2D& other) { ProcessPhysic(other.gameObject()); }

void Arrow::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject) ProcessPhysic(*collision.gameObject);
}

bool Arrow::FirstContact(engine::GameObject& other) {
  double now = engine::Time::time();
  bool seen = false;
  std::erase_if(_contacts, [&](const Contact& c) {
    if (!c.other || now - c.at > kRecontactWindow) return true;
    seen |= c.other.get() == &other;
    return false;
  });
  if (seen) return false;
  _contacts.push_back({engine::Ref<GameObject>(&other), now});
  return true;
}

void Arrow::NoteContact(engine::GameObject& other) { FirstContact(other); }

void Arrow::ProcessPhysic(engine::GameObject& _hit) {
  if (!bCanCauseDamage || !gameObject().activeInHierarchy()) return;
  // Contacts of one step are delivered after it: what an earlier one ended (an arrow taken by a
  // fireball, an enemy arrow stuck and deleted) is no longer there to meet.
  if (_hit.destroyed() || !_hit.activeInHierarchy()) return;
  TheCollider* kind = _hit.GetComponent<TheCollider>();
  if (!kind || !FirstContact(_hit)) return;
  _hitCollider = kind;

  if (eKindOfArrow == KIND_OF_ARROW::fireball) {
    if (kind->eCollider == COLLIDER::is_weapon) {
      if (Arrow* other = _hit.GetComponent<Arrow>()) {
        _hitArrow = other;
        // Fireballs pass through each other.
        if (other->eKindOfArrow == KIND_OF_ARROW::fireball) return;
        if (other->IsOwnedByPlayer()) Score(TheEnumManager::SCORE::hit_fireball);
        other->NoteContact(gameObject());
        other->Destroy();
      }
    } else if (kind->eCollider == COLLIDER::is_body) {
      // Not in the hand that throws it.
      auto* part = _hit.GetComponent<BodyComponent>();
      if (part && part->m_CharacterOwer && part->m_CharacterOwer == _CharacterOwner.get() &&
          !bCanBeHitMysefl)
        return;
    }
    Explosion();
    return;
  }

  // Thrown off the player's cover, an arrow is spent: it falls through all it meets, the cover
  // included (it would bob on it), until the ground takes it.
  if (_thrownOffCover && kind->eCollider != COLLIDER::is_ground) return;
  switch (kind->eCollider) {
    case COLLIDER::is_body:
      HitBody(_hit);
      break;
    case COLLIDER::is_weapon:
      if (Arrow* other = _hit.GetComponent<Arrow>()) {
        _hitArrow = other;
        if (other->_CharacterOwner == _CharacterOwner) return;
        // A fireball deals with an arrow that touches it.
        if (other->eKindOfArrow == KIND_OF_ARROW::fireball) {
          other->ProcessPhysic(gameObject());
          return;
        }
        Clash(*other);
      }
      break;
    case COLLIDER::is_enemy_ground:
      Play(SOUND::sfx_hit_enemy_ground);
      SetPhysicArrow(true);
      AddAntiForce(0.2f);
      bAllowRotation = false;
      break;
    case COLLIDER::is_player_shield:
      // The player's own arrows leave through it; those that come back later glance off.
      if (IsOwnedByPlayer() && (!bCanBeHitMysefl || !_CharacterOwner ||
                                _CharacterOwner.get() != CharacterBase::PlayerArcher()))
        return;
      Play(SOUND::sfx_weapon_hit_ground);
      SetPhysicArrow(true);
      AddForce(-transform().up() * engine::Random::Range(10.0f, 20.0f));
      _thrownOffCover = true;
      break;
    case COLLIDER::is_ground:
      // A miss stays in sight for a while, stuck in the ground point first (one that tumbled
      // down after glancing off something may come to it point up).
      LeaveCopy(nullptr, kInGround, true);
      Destroy();
      break;
    case COLLIDER::is_drop_item:
      break;
  }
}

void Arrow::HitBody(engine::GameObject& _hit) {
  auto* part = _hit.GetComponent<BodyComponent>();
  CharacterBase* owner = part ? part->m_CharacterOwer : nullptr;
  // Never its own shooter: leaving the bow it brushes the arm, and one thrown back by a clash
  // or dropping from a steep shot comes back at him later.
  if (owner && owner == _CharacterOwner.get()) return;
  bCanCauseDamage = false;
  _hitBodyCompoment = part;
  if (!part || !owner) {
    LeaveCopy(&_hit.transform(), kBehindBody);
    Destroy();
    return;
  }
  bool head = part->IsHead;
  if ((head && owner->HAT) || (!head && owner->SHIELD)) {
    SetPhysicArrow(true);
    AddAntiForce(0.2f);
    bAllowRotation = false;
    if (head)
      TheEventManager::PostEnemy_OnWeaponHitHat(owner, this);
    else
      TheEventManager::PostEnemy_OnWeaponHitShield(owner, this);
    return;
  }
  StickIn(*part, *owner);
}

void Arrow::Clash(Arrow& other) {
  SetPhysicArrow(true);
  AddAntiForce(1.0f);
  other.NoteContact(gameObject());
  other.SetPhysicArrow(true);
  other.AddAntiForce(1.0f);
  Play(SOUND::sfx_weapon_hit_weapon);
  // One of the two sides processes the clash for both, so either may be the player's.
  if (IsOwnedByPlayer() != other.IsOwnedByPlayer()) Score(TheEnumManager::SCORE::hit_weapon);
}

void Arrow::LeaveCopy(engine::Transform* parent, int order, bool pointDown) {
  GameObject* copy = TheObjectPoolingManager::Take(TheEnumManager::POOL::arrow_detail);
  if (!copy) return;
  engine::Transform& t = copy->transform();
  t.SetParent(nullptr, true);
  t.localScale(transform().lossyScale());
  float rotation = transform().rotation();
  Vec2 up = transform().up();
  if (pointDown && up.y > 0.0f) {  // mirrored across the level: the same slant, point down
    rotation = 180.0f - rotation;
    up.y = -up.y;
  }
  t.rotation(rotation);
  t.position(CURRENT_POS() + up * kSink);
  if (parent) t.SetParent(parent, true);
  if (auto* detail = copy->GetComponent<ArrowDetail>()) {
    detail->SetSprite(GetSprite());
    detail->SetOrderLayer(order);
  }
  copy->SetActive(true);
  objEffectDetail = copy;
}

void Arrow::StickIn(BodyComponent& part, CharacterBase& owner) {
  // Drawn just behind the part it went into, so its point disappears in it.
  auto* look = part.GetComponent<engine::SpriteRenderer>();
  LeaveCopy(&part.transform(), look ? look->sortingOrder() - 1 : kBehindBody);
  if (GameObject* blood = TheObjectPoolingManager::Take(TheEnumManager::POOL::effect_blood)) {
    blood->transform().SetParent(&part.transform(), false);
    blood->transform().localPosition({0, 0});
    // The player bleeds towards the left, away from the enemies; they towards the right.
    vBloodAngle.y = !owner.DATA || owner.DATA->IsPlayer() ? -90.0f : 90.0f;
    blood->transform().rotation(GameMath::EffectFacing(vBloodAngle.x, vBloodAngle.y));
    blood->SetActive(true);
    objEffectBlood = blood;
  }
  if (owner.iCurrent_Hp != 0) {
    if (part.IsHead && !owner.IsBoss)
      TheEventManager::PostEnemy_OnWeaponHitHeadshot(&owner, this);
    else
      TheEventManager::PostEnemy_OnWeaponHitBody(&owner, this);
  }
  Destroy();
}
