#include "combat/fighters/character.h"

#include <span>

#include "combat/fighters/battle_links.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/arrow.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "flow/game_math.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_outfit.h"
#include "progression/the_weapon_manager.h"

using namespace TheEnumManager;
using engine::Vec2;

namespace {
constexpr float kWalkStep = 0.1f;  // units per frame of the walk-in
constexpr float kShotCooldown = 0.3f;
constexpr float kChargeTime = 1.0f;
constexpr float kMoreHpEffectLife = 5.0f;

// Gives 0 when the catalogue or the support is missing, so effects and resets then get no delay.
float SupportTime(SUPPORT support) {
  const TheWeaponManager* catalogue = TheWeaponManager::Instance();
  const TheWeaponManager::Support* s = catalogue ? catalogue->GetSupport(support) : nullptr;
  return s ? s->_supportData.fProccessTime : 0.0f;
}
}  // namespace

Character::Character() : CharacterBase(KIND_OF_CHARACTER::character) {}

// Only the player's archer claims the place.
Character* Character::Instance() { return static_cast<Character*>(PlayerArcher()); }

Vec2 Character::HEAD_POS() const { return _tranHead ? _tranHead->position() : CURRENT_POS(); }

Vec2 Character::LaunchFrom() const {
  return m_tranAttackPoint ? m_tranAttackPoint->position() : CURRENT_POS();
}

void Character::Awake() {
  CharacterBase::Awake();
  if (!PlayerArcher()) {
    ClaimPlayerArcher(this);
    AimingArcher::AnsweredBy(*this, *this);
  }
}

void Character::OnDestroy() { ReleasePlayerArcher(this); }

void Character::OnEnable() {
  CharacterBase::OnEnable();
  TheEventManager::OnPlayerShot += GameEvent(this, &Character::HandleOnPlayerShot);
}

void Character::OnDisable() {
  CharacterBase::OnDisable();
  TheEventManager::OnPlayerShot -= GameEvent(this, &Character::HandleOnPlayerShot);
}

void Character::Start() {
  CharacterBase::Start();
  Init();
  if (GameObject* glow = objEffectSuperArrow.get()) glow->SetActive(false);
  engine::Physics2D::Teleport(transform(),
                              GameMath::MAIN_CHARACTER_POS - (bWalkIn ? Vec2{5, 0} : Vec2{0, 0}));
  TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
}

// The order matters: gear first, then damage and armour, then health, which builds on both gear
// and armour.
void Character::Init() {
  if (_thisItemText) _thisItemText->Hide();
  TheWeaponManager* catalogue = Catalogue();
  const ThePlayerData* profile = Profile();
  CharacterData* record = Record();
  if (catalogue && profile && record) {
    WEAPON = catalogue->GetWeapon(*record, *profile);
    WearHat(catalogue->GetHat(*record, *profile));
    WearShield(catalogue->GetShield(*record, *profile));
    const ArmorData* armor = catalogue->GetArrmor(*record, *profile);
    ARMOR = armor && armor->eArmor != ARMOR::none ? armor : nullptr;
  }
  if (WEAPON) DAMAGE = WEAPON->iBaseDamage;
  if (ARMOR) {
    DEFENSE_HP_ARMMOR = ARMOR->iConfig_HP;
    // The shield's bonus is a percentage of the armour's own health: 20 on an armour of 50 adds
    // 10.
    if (SHIELD) DEFENSE_HP_ARMMOR += SHIELD->iConfig_HpArmorExtral * DEFENSE_HP_ARMMOR / 100;
    DAMAGE += ARMOR->iConfig_DamageExtral * DAMAGE / 100;
  }
  GameMath::Progress progress = GameMath::CurrentProgress();
  // Without a save record the health already set on the archer serves as the base.
  int health = record ? record->BASE_HP(progress.level, progress.mode) : iOriginal_hp;
  // The hat's percentage counts on the base alone, before the armour is added: base 200, hat 10
  // and armour 50 give 200 + 20 + 50 = 270.
  if (HAT) health += HAT->iConfig_HpExtral * health / 100;
  if (ARMOR) health += DEFENSE_HP_ARMMOR;
  ORIGINAL_HP(health);
  if (m_CharacterOutfit) m_CharacterOutfit->Init();
  TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
  // IeShot draws its arrows from this pool, which can be made only once the weapon is known.
  if (pools && WEAPON)
    pools->CreateNewItemPool(POOL::main_character_weapon, engine::LoadTemplate(WEAPON->objPrefab),
                             10);
}

void Character::Update() {
  if (IsFreezeActived || isDie()) return;
  if (!bIntroMovingCompleted) WalkIn();
  // Holding a drag for more than a second charges a super shot, but only from the normal state, so
  // a running five-arrow support is not replaced.
  if (m_PlayerInput && m_PlayerInput->fTouchingTime > kChargeTime &&
      eStatusSpecical == STATUS_SPECICAL::_normal) {
    eStatusSpecical = STATUS_SPECICAL::_supper;
    if (GameObject* glow = objEffectSuperArrow.get()) glow->SetActive(true);
  }
}

void Character::LateUpdate() {
  // After the animator has posed the torso this frame, so the aim is exact.
  if (isDie()) return;
  if (!m_tranBody) return;
  bool aiming = !IsFreezeActived && m_PlayerInput && m_PlayerInput->isTouching;
  if (aiming) TurnTowards(m_PlayerInput->vInputUp);
  Lean();
  // The lean moved the shoulder: aim again from where it is now.
  if (aiming) TurnTowards(m_PlayerInput->vInputUp);
  // Set after the lean, because turning the parent torso would carry this part along and spoil the
  // aim.
  m_tranBody->rotation(vAimDirection.AngleDeg());
}

void Character::Lean() {
  // The body goes with a steep aim: the torso leans into it and the head looks along it; the
  // arms take the rest, so the bow still points where the aim does. On top of the pose the
  // animator has just written: without one at work, it would add up frame after frame.
  engine::Animator* animator = m_AnimationManager ? m_AnimationManager->m_Animator : nullptr;
  if (!animator || !animator->isActiveAndEnabled()) return;
  float aim = vAimDirection.AngleDeg();
  if (engine::Transform* torso = m_tranBody->parent())
    torso->localRotation(torso->localRotation() + aim * 0.18f);
  if (_tranHead) _tranHead->localRotation(_tranHead->localRotation() + aim * 0.3f);
}

void Character::WalkIn() {
  const float standX = GameMath::MAIN_CHARACTER_POS.x;
  Vec2 p = CURRENT_POS();
  // The exact comparison needs MoveTowards to end on standX itself, not to step past it. An archer
  // placed there from the start finishes in its first update.
  if (p.x == standX) {
    bIntroMovingCompleted = true;
    bAllowShot = true;
    SetWalking(false);
    return;
  }
  // Cleared on each walking frame, so a release during the walk-in fires nothing.
  bAllowShot = false;
  p.x = engine::mathf::MoveTowards(p.x, standX, kWalkStep);
  CURRENT_POS(p);
  SetWalking(true);
}

void Character::SetWalking(bool walking) {
  if (m_AnimationManager && m_AnimationManager->m_Animator)
    m_AnimationManager->m_Animator->SetFloat("speed", walking ? 1.0f : 0.0f);
}

// Needs m_tranBody, which LateUpdate has tested before it calls this.
void Character::TurnTowards(Vec2 point) {
  Vec2 from = m_tranBody->position();
  // Only a point in front of the archer turns it: behind it the bow would swing through the
  // body, so the last direction in front holds.
  if (point.x > CURRENT_POS().x && point.x > from.x) vAimDirection = point - from;
}

void Character::HandleOnPlayerShot() {
  if (IsFreezeActived || isDie() || !bAllowShot) return;
  bAllowShot = false;
  // The cooldown counts from the release, so it ends 0.2 s after Attack has run.
  Invoke(
      "ResetShotState", [this] { ResetShotState(); }, kShotCooldown);
  if (eStatusSpecical == STATUS_SPECICAL::_supper)
    Invoke(
        "ResetNormalShot", [this] { ResetNormalShot(); }, 0.2f);
  PlayAnimation("throw");
  Invoke(
      "Attack", [this] { Attack(); }, 0.1f);
}

void Character::ResetShotState() { bAllowShot = true; }

void Character::ResetNormalShot() {
  // A five-arrow support may have started since the release; it must keep its state.
  if (eStatusSpecical != STATUS_SPECICAL::_supper) return;
  eStatusSpecical = STATUS_SPECICAL::_normal;
  if (GameObject* glow = objEffectSuperArrow.get()) glow->SetActive(false);
}

void Character::Attack() {
  // A shot released just before a freeze or the archer's death flies no more.
  if (!m_PlayerInput || IsFreezeActived || isDie()) return;
  // Direction and force are read now, 0.1 s after the release, from the points PlayerInput still
  // holds.
  vShottingDirection = m_PlayerInput->GetShottingDirection();
  fShottingForce = m_PlayerInput->GetShottingForece();
  static constexpr Vec2 kNormal[] = {{0, 0}};
  // The offsets are added to a direction of length 1 before scaling, so a level aim with force 20
  // gives forces from (20, -4) to (20, 4).
  static constexpr Vec2 kFive[] = {{0, -0.2f}, {0, -0.1f}, {0, 0}, {0, 0.1f}, {0, 0.2f}};
  static constexpr Vec2 kSuper[] = {{0, 0}, {0, 0.1f}};
  std::span<const Vec2> offsets = kNormal;
  if (eStatusSpecical == STATUS_SPECICAL::_5arrows) offsets = kFive;
  if (eStatusSpecical == STATUS_SPECICAL::_supper) offsets = kSuper;
  for (Vec2 offset : offsets)
    StartCoroutine(IeShot(_wait1, (vShottingDirection + offset) * fShottingForce));
}

engine::Routine Character::IeShot(float _wait, Vec2 _force) {
  co_await engine::WaitForSeconds(_wait);
  GameObject* obj = TheObjectPoolingManager::Take(POOL::main_character_weapon);
  Arrow* arrow = obj ? obj->GetComponent<Arrow>() : nullptr;
  if (!arrow) co_return;
  _arrow = engine::Ref<GameObject>(obj);
  _myArrow = engine::Ref<Arrow>(arrow);
  arrow->Init(this);
  engine::Transform* from = m_tranAttackPoint ? m_tranAttackPoint : &transform();
  obj->transform().SetParent(nullptr, false);
  obj->transform().position(from->position());
  obj->transform().rotation(from->rotation() - 90.0f);
  _eulerAngle = {0, 0, from->rotation() - 90.0f};
  obj->SetActive(true);
  arrow->AddForce(_force);
  fighters::Play(TheSoundManager::SOUND::sfx_throw_arrow);
}

// ---- supports ---------------------------------------------------------------------------

Character::GameObject* Character::ShowEffect(const engine::Template* effect, float life) {
  if (!effect) return nullptr;
  Vec2 at = _tranCenter ? _tranCenter->position() : CURRENT_POS();
  GameObject* obj = engine::World::Get().Instantiate(*effect, at, 0.0f, &transform());
  engine::Destroy(obj, life);
  return obj;
}

void Character::HandleActiveSupport(SUPPORT _support) {
  // A frozen archer ignores supports altogether, including the healing one.
  if (IsFreezeActived) return;
  float time = SupportTime(_support);
  switch (_support) {
    case SUPPORT::supper_arrow:
      eStatusSpecical = STATUS_SPECICAL::_5arrows;
      // A charged super shot is lost: its glow goes too.
      if (GameObject* glow = objEffectSuperArrow.get()) glow->SetActive(false);
      _objEffectSuper = engine::Ref<GameObject>(ShowEffect(objEffectSuperSupport, time));
      Invoke(
          "ResetSupportArrow", [this] { ResetSupportArrow(); }, time);
      break;
    case SUPPORT::freeze:
      break;
    case SUPPORT::more_hp:
      // Refilling the health of a dead archer would undo its death.
      if (isDie()) break;
      iCurrent_Hp = iOriginal_hp;
      TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
      _objEffectMoreBlood =
          engine::Ref<GameObject>(ShowEffect(objEffectMoreBlood, kMoreHpEffectLife));
      break;
    case SUPPORT::shield:
      IsShieldSuppportActived = true;
      ShowEffect(objEffectShieldSupport, time);
      Invoke(
          "ResetSupportShield", [this] { ResetSupportShield(); }, time);
      break;
  }
}

void Character::ResetSupportArrow() { eStatusSpecical = STATUS_SPECICAL::_normal; }

void Character::ResetSupportShield() { IsShieldSuppportActived = false; }

// ---- death ------------------------------------------------------------------------------

void Character::Die() {
  // The animator stops first, since its poses would fight the ragdoll's physics.
  if (m_AnimationManager) m_AnimationManager->Active(false);
  SetRagdoll(true);
  // Each enabled BodyComponent of this archer answers by making its collider solid, and the head
  // gets its impulse, so the ragdoll is switched on beforehand.
  TheEventManager::PostEnemy_OnCharacterDie(this);
  ResetFreezeSupport();
  // An effect may never have been shown or may have run out already, so each reference is tested
  // before it is switched off.
  for (engine::Ref<GameObject>* effect :
       {&_objEffectSuper, &_objEffectMoreBlood, &objEffectSuperArrow})
    if (GameObject* obj = effect->get(); obj && obj->activeSelf()) obj->SetActive(false);
}
