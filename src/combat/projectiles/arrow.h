#pragma once
// Everything that flies in a battle: the player's arrows (physics flight), the enemies' arrows
// (curve flight until they bounce) and, through Fireball, the mages' fireballs. Classifies each
// contact by the TheCollider it touched: sticks in bodies, bounces off hats and shields, clashes
// with other projectiles, falls off the ground.
#include <vector>

#include "combat/aiming/bezier.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

namespace engine {
class Rigidbody2D;
class Collider2D;
class SpriteRenderer;
class TrailRenderer;
class Sprite;
}  // namespace engine

class CharacterBase;
class Fireball;
class TheCollider;
class BodyComponent;
struct WeaponData;

class Arrow : public engine::Component {
 public:
  TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::weapon_defaul;
  const WeaponData* DATA = nullptr;
  bool bCanCauseDamage = false;
  bool bAllowRotation = true;
  bool ALIVE = true;
  engine::Vec2 vHidingPos{1000, 1000};
  TheEnumManager::KIND_OF_ARROW eKindOfArrow = TheEnumManager::KIND_OF_ARROW::arrow;
  engine::Ref<CharacterBase> _CharacterOwner;
  engine::Transform* _thisTran = nullptr;
  engine::GameObject* _thisGameobject = nullptr;
  TheCollider* _thisCollider = nullptr;
  engine::TrailRenderer* _thisTrailRenderder = nullptr;
  engine::Rigidbody2D* _thisRigi = nullptr;
  engine::Collider2D* _thisCollider2D = nullptr;
  engine::SpriteRenderer* _thisSpriteRenderder = nullptr;
  engine::Ref<engine::GameObject> objEffectDetail;
  engine::Ref<engine::GameObject> objEffectBlood;
  Bezier _thisBezierPath;
  float fTimeBezier = 0.0f;
  float fSpeedBezier = 1.0f;
  engine::Vec2 vCurrenPos;
  engine::Vec2 vTargetPos;
  engine::Vec2 vBeginPos;
  float fBezierHigh = 0.0f;
  bool bCanBeHitMysefl = false;
  engine::Vec3 vBloodAngle{-33, 90, 0};  // the blood's tilt and turn out of the screen
  // What the last contact touched.
  engine::Ref<TheCollider> _hitCollider;
  engine::Ref<Arrow> _hitArrow;
  engine::Ref<BodyComponent> _hitBodyCompoment;
  // An enemy's projectile kept for the next shot (shot_pool): parked when its flight ends
  // instead of deleted.
  bool bKeptForNextShot = false;

  engine::Vec2 CURRENT_POS() const;
  void CURRENT_POS(engine::Vec2 p);
  // The shooter's kind, kept from Init: it still tells after the shooter is gone.
  TheEnumManager::KIND_OF_CHARACTER OwnerKind() const { return _ownerKind; }
  // Shot by the player's side (also when the shooter is gone).
  bool IsOwnedByPlayer() const;

  // A record that stands for a weapon that never flies (a soldier's hand weapon) in hit events:
  // whose it is and which.
  void StandFor(CharacterBase* owner, const WeaponData* weapon);

  // Virtual in this order: creation, Init, Explosion, HandleFireballExplosion, enable.
  void Awake() override;
  virtual void Init(CharacterBase* _from);
  virtual void Explosion();
  virtual void HandleFireballExplosion(Fireball* _fireball);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void AddForce(engine::Vec2 _force);
  void AddAntiForce(float _factor);
  void SetBezierPath(engine::Vec2 _begin, engine::Vec2 _target, float _high);
  void SetPhysicArrow(bool _withPhysic);
  engine::Sprite* GetSprite() const;
  static float GetRotaion(const engine::Transform& _tran, engine::Vec2 _target);
  // Ends a flight: posts OnDestroyArrow, then parks and switches off a pooled projectile or
  // deletes an enemy's arrow that is not kept for the next shot.
  void Destroy();
  void ShowTrail();

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void ProcessPhysic(engine::GameObject& _hit);
  // The other side of a contact says it has dealt with it for both.
  void NoteContact(engine::GameObject& other);

 private:
  void SetUpCanbeDamgage();
  void SetUpCanBeHitMySefl();
  void HitBody(engine::GameObject& _hit);
  void Clash(Arrow& other);
  void StickIn(BodyComponent& part, CharacterBase& owner);
  void LeaveCopy(engine::Transform* parent, int order, bool pointDown = false);
  // True the first time a contact with that object is seen; false for the same contact seen
  // again (both sides report it, and a trigger flag that changes during it reports it anew).
  bool FirstContact(engine::GameObject& other);
  void FollowCurve();
  void LookUp(TheEnumManager::WEAPON weapon);

  TheEnumManager::KIND_OF_CHARACTER _ownerKind = TheEnumManager::KIND_OF_CHARACTER::character;
  engine::Vec2 _vCurveVelocity;  // along the curve in the last frame, kept when it leaves it
  bool _thrownOffCover = false;  // spent: only the ground takes it now
  struct Contact {
    engine::Ref<engine::GameObject> other;
    double at;
  };
  std::vector<Contact> _contacts;
};
