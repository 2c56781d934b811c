#include "combat/fighters/character_base.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/fighters/battle_links.h"
#include "combat/fighters/designed_enemy.h"
#include "combat/fighters/enemy_trace.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/fireball.h"
#include "engine/animation/animator.h"
#include "engine/core/program_state.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "flow/game_math.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_outfit.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using namespace TheEnumManager;
using Sound = TheSoundManager::SOUND;

namespace {
int nextId = 0;
engine::Ref<CharacterBase> playerArcher;
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] {
  nextId = 0;
  playerArcher = nullptr;
});

constexpr float kFireballReach = 3.0f;
constexpr float kFireballFreezeTime = 3.0f;
constexpr engine::Vec3 kHitBlood{-33, -90, 0};
constexpr float kBodyLife = 2.0f;  // a dead enemy's body lies this long
constexpr size_t kBloodRoom = 8;
}  // namespace

CharacterBase::CharacterBase(std::optional<KIND_OF_CHARACTER> kind) : iId(++nextId), kind_(kind) {}

// Also refills the current health. A negative value becomes 0, and a combatant at 0 already counts
// as dead for isDie().
void CharacterBase::ORIGINAL_HP(int value) {
  iOriginal_hp = std::max(value, 0);
  iCurrent_Hp = iOriginal_hp;
}

// Only stores the number: it is not capped at the maximum, and setting 0 makes isDie() true
// without running Die(). Damage that should kill goes through TakeDamage.
void CharacterBase::CURRENT_HP(int value) { iCurrent_Hp = std::max(value, 0); }

// The cast comes before the division, so 30 of 120 gives 0.25 and not an integer 0. A maximum of 0
// gives 0 instead of dividing by it.
float CharacterBase::FACTOR_HP() const {
  return iOriginal_hp > 0 ? static_cast<float>(iCurrent_Hp) / static_cast<float>(iOriginal_hp)
                          : 0.0f;
}

engine::Vec2 CharacterBase::CURRENT_POS() const { return transform().position(); }

void CharacterBase::CURRENT_POS(engine::Vec2 p) { transform().position(p); }

// A loaded record outranks the kind passed to the constructor. With neither, the answer is an
// enemy kind, so IsPlayer() is false for such a combatant.
KIND_OF_CHARACTER CharacterBase::Kind() const {
  if (DATA) return DATA->eKindOfCharacter;
  return kind_.value_or(KIND_OF_CHARACTER::enemy_archer);
}

bool CharacterBase::IsPlayer() const { return Kind() == KIND_OF_CHARACTER::character; }

CharacterBase* CharacterBase::PlayerArcher() { return playerArcher.get(); }

void CharacterBase::ClaimPlayerArcher(CharacterBase* archer) {
  if (!playerArcher) playerArcher = engine::Ref<CharacterBase>(archer);
}

void CharacterBase::ReleasePlayerArcher(const CharacterBase* archer) {
  if (playerArcher.lingering() == archer) playerArcher = nullptr;
}

namespace {
// Lists a fighter fills mid-battle, kept from one use to the next with room made at start-up,
// so that an arrival or a death allocates nothing for them: the enemies standing, looked over
// for a newcomer's place, and a fallen boss's flames.
template <class T>
std::vector<T*> WithRoom(size_t n) {
  std::vector<T*> list;
  list.reserve(n);
  return list;
}
std::vector<CharacterBase*> g_standing = WithRoom<CharacterBase>(64);
std::vector<engine::ParticleSystem*> g_flames = WithRoom<engine::ParticleSystem>(16);
}  // namespace

void CharacterBase::Awake() {
  m_tran = &transform();
  // Room under the freeze point for what is put there mid-battle (a boss's aura).
  if (tranFreezePos) tranFreezePos->ReserveChildren(tranFreezePos->childCount() + 2);
  // And under the body for the blood of the hits and blasts that come at once.
  if (m_tranBody) m_tranBody->ReserveChildren(m_tranBody->childCount() + kBloodRoom);
  if (!m_AnimationManager) m_AnimationManager = GetComponent<AnimationManager>();
  if (!m_CharacterOutfit) m_CharacterOutfit = GetComponent<CharacterOutfit>();
  if (!_thisItemText) _thisItemText = gameObject().GetComponentInChildren<ItemText>(true);
  if (LIST_RIGI_BODY.empty()) gameObject().GetComponentsInChildren(LIST_RIGI_BODY, true);
  if (LIST_HINGE_JOINT.empty()) gameObject().GetComponentsInChildren(LIST_HINGE_JOINT, true);
  Record();
}

void CharacterBase::Start() { SetRagdoll(false); }

// Bodies and joints switch together: kinematic parts are not moved by forces, so the joints have
// work to do only while the parts are dynamic. Null entries are skipped.
void CharacterBase::SetRagdoll(bool falling) {
  for (engine::Rigidbody2D* rb : LIST_RIGI_BODY)
    if (rb) rb->bodyType(falling ? engine::BodyType::Dynamic : engine::BodyType::Kinematic);
  for (engine::HingeJoint2D* joint : LIST_HINGE_JOINT)
    if (joint) joint->enabled(falling);
}

// The pointers to virtual handlers still dispatch to a derived fighter's override, so a subclass
// need not subscribe its own. An event added here needs its twin in OnDisable, or a disabled
// fighter would go on receiving it.
void CharacterBase::OnEnable() {
  TheEventManager::OnActivedSupport += SupportEvent(this, &CharacterBase::HandleActiveSupport);
  TheEventManager::OnFireballExplosion +=
      FireballEvent(this, &CharacterBase::HandleFireballExplosion);
  TheEventManager::OnWeaponHitHat += CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitHat);
  TheEventManager::OnWeaponHitShield +=
      CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitShield);
  TheEventManager::OnWeaponHitBody +=
      CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitBody);
  TheEventManager::OnWeaponHitHeadshot +=
      CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitHeadshot);
}

void CharacterBase::OnDisable() {
  TheEventManager::OnActivedSupport -= SupportEvent(this, &CharacterBase::HandleActiveSupport);
  TheEventManager::OnFireballExplosion -=
      FireballEvent(this, &CharacterBase::HandleFireballExplosion);
  TheEventManager::OnWeaponHitHat -= CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitHat);
  TheEventManager::OnWeaponHitShield -=
      CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitShield);
  TheEventManager::OnWeaponHitBody -=
      CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitBody);
  TheEventManager::OnWeaponHitHeadshot -=
      CharacterHitEvent(this, &CharacterBase::HandleOnWeaponHitHeadshot);
}

// ---- catalogue --------------------------------------------------------------------------

TheWeaponManager* CharacterBase::Catalogue() const { return TheWeaponManager::Instance(); }

const ThePlayerData* CharacterBase::Profile() const {
  TheDataManager* data = TheDataManager::Instance();
  return data ? &data->THE_DATA_PLAYER : nullptr;
}

// Looks the record up once and keeps it in DATA. While it is null each call tries again, so a
// catalogue that appears after Awake is still found.
CharacterData* CharacterBase::Record() {
  if (!DATA && kind_)
    if (TheWeaponManager* catalogue = Catalogue()) DATA = catalogue->GetCharacterData(*kind_);
  return DATA;
}

// The "none" record becomes a null pointer, so a null test on HAT is all that HitWorn needs.
// Without a hat DEFENSE_HAT keeps its old value, which HitWorn does not read because it tests HAT
// first. WearShield follows the same rule.
void CharacterBase::WearHat(const HatData* hat) {
  HAT = hat && hat->eHat != HAT::none ? hat : nullptr;
  if (HAT) DEFENSE_HAT = HAT->iConfig_Headshot;
}

void CharacterBase::WearShield(const ShieldData* shield) {
  SHIELD = shield && shield->eShield != SHIELD::none ? shield : nullptr;
  if (SHIELD) DEFENSE_SHIELD = SHIELD->iConfig_BaseDefense;
}

// Reads the shooter's DAMAGE at the moment of the hit, not when the arrow left the bow, so a
// change in between counts.
int CharacterBase::DamageOf(const Arrow* _arrow) {
  const CharacterBase* owner = _arrow ? _arrow->_CharacterOwner.get() : nullptr;
  return owner ? owner->DAMAGE : 0;
}

bool CharacterBase::FromPlayer(const Arrow* _arrow) {
  const CharacterBase* owner = _arrow ? _arrow->_CharacterOwner.get() : nullptr;
  return owner && owner->IsPlayer();
}

// ---- health -----------------------------------------------------------------------------

void CharacterBase::TakeDamage(int d) {
  if (isDie()) return;  // a combatant dies once
  // The unclamped result decides about death, the clamped one is stored: 30 health less 50 gives
  // -20, stored as 0, and Die() runs. Exactly 0 kills too. Callers can ask isDie() straight
  // afterwards to learn whether this hit was the fatal one.
  int left = iCurrent_Hp - d;
  iCurrent_Hp = std::max(left, 0);
  if (left <= 0) Die();
}

// Scales the bar in x by the share of health left: 45 of 60 gives 0.75.
void CharacterBase::UpdateHealthBar() {
  if (m_TranHP) m_TranHP->localScale({FACTOR_HP(), 1.0f});
}

void CharacterBase::PlayAnimation(std::string_view name) {
  if (!m_AnimationManager) return;
  if (UnitAni* ani = m_AnimationManager->GetAnimation(name)) ani->Play();
}

void CharacterBase::SetAnimatorSpeed(float speed) {
  if (m_AnimationManager && m_AnimationManager->m_Animator)
    m_AnimationManager->m_Animator->speed(speed);
}

// ---- hits -------------------------------------------------------------------------------

namespace {
bool ShieldSupportProtects(const CharacterBase& c) {
  const CharacterBase* player = CharacterBase::PlayerArcher();
  return c.IsPlayer() && player && player->ShieldSupportOn();
}
}  // namespace

void CharacterBase::HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
  if (_character != this) return;
  // Played before the death check, so an arrow striking a fallen body is still heard though it
  // changes nothing else.
  fighters::PlayHumanHit();
  if (isDie()) return;
  if (ShieldSupportProtects(*this)) return;
  // An attack in progress keeps its animation; the hit still costs health.
  if (!bIsAttacking) PlayAnimation("hit");
  int d = DamageOf(_arrow);
  TakeDamage(d);
  if (IsPlayer()) {
    ShowEffectBlood(kHitBlood);
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
    return;
  }
  UpdateHealthBar();
  fighters::ShowDamage(d, CURRENT_POS());
  // isDie() is asked after TakeDamage, so it tells whether this arrow killed: 40 health against 50
  // damage scores kill_enemy, against 30 it scores hit_body. Fighters already dead returned above,
  // so a kill is scored once.
  if (FromPlayer(_arrow))
    fighters::Score(isDie() ? SCORE::kill_enemy : SCORE::hit_body);
  else
    ShowEffectBlood(kHitBlood);
}

void CharacterBase::HandleOnWeaponHitHeadshot(CharacterBase* _character, Arrow* _arrow) {
  if (!_character || _character != this || isDie()) return;
  fighters::PlayHumanHit();
  if (IsPlayer() || FromPlayer(_arrow)) {
    fighters::ShowHeadshot();
    fighters::Play(Sound::sfx_headshot);
  }
  if (!IsPlayer() && FromPlayer(_arrow)) fighters::Score(SCORE::headshot);
  // Kills whatever health or damage is involved, so TakeDamage is bypassed. The health must be 0
  // before Die() for isDie() to hold while death is handled; the check at the top keeps Die() from
  // running twice.
  iCurrent_Hp = 0;
  Die();
  if (IsPlayer()) {
    ShowEffectBlood(kHitBlood);
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
  }
}

void CharacterBase::HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
  if (_character != this) return;
  HitWorn(Worn::shield, _arrow);
}

void CharacterBase::HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
  if (_character != this) return;
  HitWorn(Worn::hat, _arrow);
}

// Handles both items through one counter reference. An item already lost ends the call at once, so
// the break branch runs once per item worn.
void CharacterBase::HitWorn(Worn which, const Arrow* _arrow) {
  bool hat = which == Worn::hat;
  if (isDie() || (hat ? !HAT : !SHIELD)) return;
  if (ShieldSupportProtects(*this)) return;
  if (!bIsAttacking) PlayAnimation("hit");
  int& counter = hat ? DEFENSE_HAT : DEFENSE_SHIELD;
  // A boss's gear wears twice as fast: a counter of 5 goes 3, 1, -1 and breaks on the third hit,
  // while another fighter's lasts until the fifth.
  counter -= IsBoss ? 2 : 1;
  if (counter > 0) {
    fighters::Play(hat ? Sound::sfx_hit_hat : Sound::sfx_hit_shield);
  } else {
    counter = 0;
    fighters::Play(hat ? Sound::sfx_drop_hat : Sound::sfx_drop_shield);
    if (m_CharacterOutfit) hat ? m_CharacterOutfit->DropHat() : m_CharacterOutfit->DropShield();
    if (hat) {
      // The pointer is cleared before the hook runs, so an override of RemoveHat already finds no
      // hat; the shield branch does the same.
      HAT = nullptr;
      RemoveHat();
    } else {
      SHIELD = nullptr;
      RemoveShield();
    }
  }
  // An item that has just broken is null by now, so the indicator shows only for one that is still
  // worn.
  if (_thisItemText) {
    if (hat && HAT) _thisItemText->Show(counter, *HAT);
    if (!hat && SHIELD) _thisItemText->Show(counter, *SHIELD);
  }
  if (IsPlayer())
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
  else if (FromPlayer(_arrow))
    fighters::Score(hat ? SCORE::hit_hat : SCORE::hit_shield);
}

void CharacterBase::HandleFireballExplosion(Fireball* _fireball) {
  if (!_fireball || isDie() || ShieldSupportProtects(*this)) return;
  // The edge is outside: a fighter exactly 3 units away is spared.
  if (engine::Vec2::Distance(_fireball->transform().position(), CURRENT_POS()) >= kFireballReach)
    return;
  int d = DamageOf(_fireball);
  if (_fireball->eWeapon == WEAPON::fireball_freeze) {
    // An already frozen fighter takes neither damage nor extra time from a second freezing
    // fireball.
    if (IsFreezeActived) return;
    // Freezing comes before the damage, so if the blow kills, Die() finds the flag set and breaks
    // the ice on the way.
    Freeze();
    TakeDamage(d);
  } else {
    vEffectBloodDirection.y = -90;
    ShowEffectBlood(vEffectBloodDirection);
    fighters::PlayHumanHit();
    PlayAnimation("hit");
    TakeDamage(d);
  }
  if (IsPlayer()) {
    TheEventManager::PostGameEvent_OnUpdatePlayerHealth();
  } else {
    fighters::ShowDamage(d, CURRENT_POS());
    UpdateHealthBar();
  }
  // Only a survivor gets a timed thaw, since Die() has already ended the freeze of a dead one.
  if (_fireball->eWeapon == WEAPON::fireball_freeze && !isDie()) {
    StopAllCoroutines();
    Invoke(
        "ResetFreezeSupport", [this] { ResetFreezeSupport(); }, kFireballFreezeTime);
  }
}

// ---- freeze -----------------------------------------------------------------------------

void CharacterBase::HandleActiveSupport(SUPPORT _support) {
  // A fighter already frozen ignores the support, so the running freeze is not prolonged.
  if (_support != SUPPORT::freeze || isDie() || IsFreezeActived) return;
  Freeze();
  const TheWeaponManager* catalogue = Catalogue();
  const TheWeaponManager::Support* support = catalogue ? catalogue->GetSupport(_support) : nullptr;
  // The catalogue sets the duration; without a catalogue or an entry for the support, the
  // fireball's 3 seconds apply.
  float time = support ? support->_supportData.fProccessTime : kFireballFreezeTime;
  Invoke(
      "ResetFreezeSupport", [this] { ResetFreezeSupport(); }, time);
}

void CharacterBase::Freeze() {
  IsFreezeActived = true;
  SetAnimatorSpeed(0.0f);
  CancelInvoke("ResetFreezeSupport");
  if (engine::GameObject* ice = TheObjectPoolingManager::Take(POOL::effect_freeze)) {
    objFreeze = engine::Ref<engine::GameObject>(ice);
    ice->transform().SetParent(nullptr, false);
    ice->transform().position(GetFreezePos());
    ice->transform().rotation(0.0f);
    ice->transform().localScale(transform().localScale());
    ice->SetActive(true);
  }
  StopAllCoroutines();
  // The shot it was winding up to is gone with its routine: it can flinch again.
  bIsAttacking = false;
}

void CharacterBase::ResetFreezeSupport() {
  if (!IsFreezeActived) return;
  IsFreezeActived = false;
  SetAnimatorSpeed(1.0f);
  if (engine::GameObject* ice = objFreeze.get()) {
    ice->transform().SetParent(nullptr, true);
    ice->SetActive(false);
  }
  objFreeze = nullptr;
  // The shards burst from where the ice stood, not from the feet.
  if (engine::GameObject* shards = TheObjectPoolingManager::Take(POOL::effect_freeze_break)) {
    shards->transform().SetParent(nullptr, false);
    shards->transform().position(GetFreezePos());
    shards->transform().localScale(transform().localScale());
    shards->SetActive(true);
  }
  fighters::Play(Sound::sfx_ice_break);
}

// ---- effects ----------------------------------------------------------------------------

void CharacterBase::ShowEffectBlood(engine::Vec3 rotation) {
  engine::GameObject* blood = TheObjectPoolingManager::Take(POOL::effect_blood);
  if (!blood) return;
  engine::Transform& t = blood->transform();
  t.SetParent(m_tranBody ? m_tranBody : &transform(), false);
  t.localPosition({0, 0});
  t.rotation(GameMath::EffectFacing(rotation.x, rotation.y));
  float scale = IsBoss ? 1.5f : 1.0f;
  t.localScale({scale, scale});
  blood->SetActive(true);
  objEffectBlood = engine::Ref<engine::GameObject>(blood);
  tranEffectBlood = &t;
}

void CharacterBase::SetEffectBoss() {
  if (engine::GameObject* aura = TheObjectPoolingManager::Take(POOL::eff_boss)) {
    aura->transform().SetParent(tranFreezePos ? tranFreezePos : &transform(), false);
    aura->transform().localPosition({0, 0});
    aura->transform().localRotation(0.0f);
    aura->transform().localScale({1, 1});
    aura->SetActive(true);
    objEffectBoss = engine::Ref<engine::GameObject>(aura);
  }
  transform().localScale({1.5f, 1.5f});
  // The health bar takes the boss's frame, where the template has one.
  if (engine::Transform* bar = m_TranHP ? m_TranHP->parent() : nullptr) {
    engine::Transform* boss = bar->Find("BossFrame");
    engine::Transform* plain = bar->Find("Frame");
    if (boss) boss->gameObject().SetActive(true);
    if (boss && plain) plain->gameObject().SetActive(false);
  }
}

engine::Vec2 CharacterBase::GetStartingPos() { return GameMath::HIDING_POS; }

engine::Vec2 CharacterBase::GetFreezePos() {
  return tranFreezePos ? tranFreezePos->position() : CURRENT_POS();
}

// ---- death ------------------------------------------------------------------------------

void CharacterBase::Die() {
  CancelInvoke();
  StopAllCoroutines();
  if (m_AnimationManager) m_AnimationManager->Active(false);
  if (m_TranHP && m_TranHP->parent()) m_TranHP->parent()->gameObject().SetActive(false);
  // A fallen boss burns no more: its aura dies down instead of standing where it stood.
  if (engine::GameObject* aura = objEffectBoss.get()) {
    g_flames.clear();
    aura->GetComponentsInChildren(g_flames);
    for (engine::ParticleSystem* f : g_flames) f->Stop(false);
  }
  ResetFreezeSupport();
  SetRagdoll(true);
  TheEventManager::PostEnemy_OnCharacterDie(this);
  if (m_CharacterOutfit) {
    m_CharacterOutfit->DropHat();
    m_CharacterOutfit->DropShield();
    m_CharacterOutfit->DropWeapon();
  }
  Invoke(
      "Remove", [this] { Remove(); }, kBodyLife);
  // Should anything cancel that call, the body still goes, a moment later.
  engine::Destroy(&gameObject(), kBodyLife + 0.5f);
}

void CharacterBase::Remove() {
  if (TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance())
    for (PoolingObject& pool : pools->LIST_POOLING_OBECJT)
      for (engine::Ref<engine::GameObject>& entry : pool.LIST_POOL) {
        // Entries may be empty, and the fighter itself is passed over in case it is pooled. The
        // rest are kept only if they hang somewhere below this fighter. They must be detached
        // before the Destroy at the end, which takes an object's children with it and would leave
        // holes in the pools.
        engine::GameObject* obj = entry.get();
        if (!obj || obj == &gameObject() || !obj->transform().IsChildOf(&transform())) continue;
        obj->SetActive(false);
        obj->transform().SetParent(nullptr, true);
      }
  engine::Destroy(&gameObject());
}

// ---- enemies ----------------------------------------------------------------------------

void CharacterBase::EquipEnemy(const WeaponData* weapon, bool bossDamage) {
  GameMath::Progress progress = GameMath::CurrentProgress();
  TheWeaponManager* catalogue = Catalogue();
  const ThePlayerData* profile = Profile();
  CharacterData* record = Record();
  WEAPON = weapon;
  // Without a weapon DAMAGE stays as it was.
  if (WEAPON)
    DAMAGE = bossDamage ? WEAPON->DAMAGE_FOR_BOSS(progress.level, progress.mode)
                        : WEAPON->DAMAGE_FOR_ENEMY(progress.level, progress.mode);
  const DesignedEnemy* design = Design();
  if (catalogue && profile && record) {
    // A designed HAT::none also counts as a choice: it is looked up like any other and WearHat
    // turns it into no hat, so no random one is drawn. The shield works alike.
    WearHat(design && design->eHat ? catalogue->GetHat(*design->eHat)
                                   : catalogue->GetHat(*record, *profile));
    WearShield(design && design->eShield ? catalogue->GetShield(*design->eShield)
                                         : catalogue->GetShield(*record, *profile));
  }
  if (record) {
    // Sets current and maximum health together, so the UpdateHealthBar below starts with a full
    // bar.
    ORIGINAL_HP(IsBoss ? record->BASE_HP_BOSS(progress.level, progress.mode)
                       : record->BASE_HP(progress.level, progress.mode));
    ATTACK_SPEED = record->GetAttackSpeed(progress.level);
  }
  if (IsBoss) SetEffectBoss();
  UpdateHealthBar();
  // Calling this method again must not leave two attack timers running. ATTACK_SPEED is the pause
  // between attacks, so a larger value is slower: with 2.0 the attacks come at 3, 5 and 7 seconds.
  CancelInvoke("Attack");
  InvokeRepeating(
      "Attack", [this] { Attack(); }, 3.0f, ATTACK_SPEED);
  // Last, once hat, shield and weapon are settled.
  if (m_CharacterOutfit) m_CharacterOutfit->Init();
}

const DesignedEnemy* CharacterBase::Design() const { return GetComponent<DesignedEnemy>(); }

std::optional<field_room::Area> CharacterBase::FieldArea() const {
  return field_room::Standing(CURRENT_POS(), transform().localScale().x);
}

field_room::Area CharacterBase::AreaFrom(engine::Vec2 root) const {
  return field_room::Standing(root, ScaleAsPlaced());
}

engine::Vec2 CharacterBase::StartingPlace() {
  const DesignedEnemy* design = Design();
  if (design && design->vStartingPos) return *design->vStartingPos;
  return ClearPlace();
}

namespace {
std::vector<field_room::Area> g_taken = [] {
  std::vector<field_room::Area> list;
  list.reserve(64);
  return list;
}();
}  // namespace

void CharacterBase::NoteTheOthers() {
  // Two on one spot, their grounds inside each other, read as one; one under the HUD or over
  // the player is not seen or crowds it. (A soldier's place is not drawn.)
  std::vector<CharacterBase*>& others = g_standing;
  engine::World::Get().FindObjectsOfType(others);
  g_taken.clear();
  for (CharacterBase* c : others) {
    if (c == this || c->isDie() || c->IsPlayer() || !c->gameObject().activeInHierarchy()) continue;
    if (std::optional<field_room::Area> a = c->FieldArea()) g_taken.push_back(*a);
  }
}

engine::Vec2 CharacterBase::ClearPlace(bool* found) {
  NoteTheOthers();
  return field_room::ClearPlace([this] { return GetStartingPos(); }, [this] { return AnyPlace(); },
                                [this](engine::Vec2 p) { return AreaFrom(p); }, g_taken, found);
}

bool CharacterBase::RoomToArrive() {
  const DesignedEnemy* design = Design();
  if ((design && design->vStartingPos) || !FieldArea()) return true;
  NoteTheOthers();
  // Alone on the field it comes whatever the room: it cannot wait for another to go.
  return g_taken.empty() ||
         field_room::RoomAnywhere([this](engine::Vec2 p) { return AreaFrom(p); }, g_taken);
}

const WeaponData* CharacterBase::DrawWeapon() {
  TheWeaponManager* catalogue = Catalogue();
  if (!catalogue) return nullptr;
  // A designed weapon needs only the catalogue, while the random draw also needs the record and
  // the profile. The result can be null, which EquipEnemy accepts.
  if (const DesignedEnemy* design = Design(); design && design->eWeapon)
    return catalogue->GetWeapon(*design->eWeapon);
  CharacterData* record = Record();
  const ThePlayerData* profile = Profile();
  return record && profile ? catalogue->GetWeapon(*record, *profile) : nullptr;
}

void CharacterBase::Appear() {
  fighters::Play(Sound::sfx_enemy_appear);
  Puff();
}

void CharacterBase::Puff() {
  if (engine::GameObject* puff = TheObjectPoolingManager::Take(POOL::effect_smock)) {
    puff->transform().SetParent(nullptr, false);
    puff->transform().position(GetFreezePos());
    puff->SetActive(true);
  }
}

void CharacterBase::TraceInit(bool super) const {
  if (!engine::Trace::enabled()) return;
  engine::Vec2 p = CURRENT_POS();
  engine::Trace::Event("enemy_init", {{"id", iId},
                                      {"kind", std::string(ToString(Kind()))},
                                      {"x", enemy_trace::Rounded(p.x)},
                                      {"y", enemy_trace::Rounded(p.y)},
                                      {"boss", IsBoss},
                                      {"super", super},
                                      {"hp", iOriginal_hp},
                                      {"attack_speed", enemy_trace::Rounded(ATTACK_SPEED)}});
}
