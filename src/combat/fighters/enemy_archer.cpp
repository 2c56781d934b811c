#include "combat/fighters/enemy_archer.h"

#include <string>

#include "combat/fighters/battle_links.h"
#include "combat/fighters/designed_enemy.h"
#include "combat/fighters/enemy_shot.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/shot_pool.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "flow/game_math.h"
#include "progression/item_data.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Random;
using engine::Vec2;
using Sound = TheSoundManager::SOUND;

namespace {
constexpr float kFirstShot = 0.1f;
constexpr float kSecondShot = 1.0f;  // a super archer's
constexpr float kCurve = 1.5f;       // the curve rises a third of the distance
constexpr float kMiss = 8.0f;        // a miss lands this far before or behind at most
constexpr float kBossArrowScale = 1.5f;
// Arrows of one archer in the air at once: a shot lives 3 s, a super archer looses two an
// attack, attacks come every 4 s or more.
constexpr int kArrowsInFlight = 2;

std::vector<Vec2> g_offsets = [] {
  std::vector<Vec2> v;
  v.reserve(16);
  return v;
}();
}  // namespace

EnemyArcher::EnemyArcher() : CharacterBase(TheEnumManager::KIND_OF_CHARACTER::enemy_archer) {}

void EnemyArcher::Awake() {
  CharacterBase::Awake();
  // Room for the path made with the archer, not when it comes onto the field.
  if (MOVE_PATH_GROUP) LIST_PATH.reserve(MOVE_PATH_GROUP->childCount());
}

void EnemyArcher::Start() {
  CharacterBase::Start();
  if (m_TranHP) m_TranHP->localScale({1, 1});
  bSuperEnemy = Random::Range(0, 100) <= 49;
  // A design that sets bSuperEnemy overrides the roll, even with false; an unset one keeps it.
  if (const DesignedEnemy* design = Design(); design && design->bSuperEnemy)
    bSuperEnemy = *design->bSuperEnemy;
}

void EnemyArcher::Init() {
  if (_thisItemText) _thisItemText->Hide();
  bAllowMove = false;
  CancelInvoke("ResetAllowMove");
  Invoke(
      "ResetAllowMove", [this] { ResetAllowMove(); }, 0.5f);
  CURRENT_POS(StartingPlace());
  LIST_PATH.clear();
  iTotalPathPoint = 0;
  if (MOVE_PATH_GROUP) {
    // Read after the placement: the path moves with the starting position.
    for (engine::Transform* point : MOVE_PATH_GROUP->children())
      LIST_PATH.push_back(point->position());
    iTotalPathPoint = static_cast<int>(LIST_PATH.size());
    MOVE_PATH_GROUP->gameObject().SetActive(false);
    iIndexPos = 0;
    if (!LIST_PATH.empty()) vTargetPos = LIST_PATH.front();
    fMovingSpeed = GameMath::GetSpeed(eMoveSpeed);
  }
  Appear();
  EquipEnemy(DrawWeapon(), IsBoss);
  TraceInit(bSuperEnemy);
}

Vec2 EnemyArcher::GetStartingPos() {
  using S = ARCHER_MOVE_STYLE;
  switch (eArcherMoveStyle) {
    case S::horizontal:
    case S::horizontal_ziczac:
      return {1.0f, Random::Range(-2.0f, 2.0f)};
    case S::square:
    case S::triangle:
      return {Random::Range(-1.3f, 5.3f), Random::Range(-1.0f, 1.3f)};
    case S::vertical:
    case S::vertical_ziczac:
      return {Random::Range(-1.5f, 7.0f), 0.5f};
    case S::no_move:
      break;
  }
  return field_room::AnyRaisedPlace();
}

void EnemyArcher::PathOffsets(std::vector<Vec2>& out) const {
  out.clear();
  if (!MOVE_PATH_GROUP || eArcherMoveStyle == ARCHER_MOVE_STYLE::no_move) return;
  // Before the placement the group sits at the root: its points' places from the root.
  for (engine::Transform* point : MOVE_PATH_GROUP->children())
    out.push_back(point->position() - transform().position());
}

field_room::Area EnemyArcher::AreaFrom(Vec2 root) const {
  PathOffsets(g_offsets);
  return field_room::Walking(root, g_offsets, ScaleAsPlaced());
}

std::optional<field_room::Area> EnemyArcher::FieldArea() const {
  const float scale = transform().localScale().x;
  field_room::Area a = field_room::Standing(CURRENT_POS(), scale);
  if (eArcherMoveStyle != ARCHER_MOVE_STYLE::no_move)
    for (Vec2 p : LIST_PATH) a.Add(field_room::Standing(p, scale));
  return a;
}

void EnemyArcher::Die() {
  CharacterBase::Die();
  if (engine::GameObject* ground = objGround.get()) engine::Destroy(ground, 2.0f);
}

void EnemyArcher::Move() {
  if (!bAllowMove || IsFreezeActived || isDie() || iTotalPathPoint <= 0 ||
      eArcherMoveStyle == ARCHER_MOVE_STYLE::no_move)
    return;
  Vec2 at = CURRENT_POS();
  if (at == vTargetPos) return;  // the index steps only on arriving after a move
  Vec2 to = vTargetPos - at;
  float step = engine::Time::deltaTime() * fMovingSpeed;
  float left = to.Length();
  CURRENT_POS(step >= left ? vTargetPos : at + to * (step / left));
  if (CURRENT_POS() != vTargetPos) return;
  if (bMovingToRight)
    iIndexPos = iIndexPos + 1 >= iTotalPathPoint ? 0 : iIndexPos + 1;
  else
    iIndexPos = iIndexPos - 1 < 0 ? iTotalPathPoint - 1 : iIndexPos - 1;
  vTargetPos = LIST_PATH[static_cast<size_t>(iIndexPos)];
}

void EnemyArcher::Attack() {
  const CharacterBase* player = PlayerArcher();
  if (IsFreezeActived || isDie() || !player || player->isDie()) return;
  bIsAttacking = true;
  StartCoroutine(IeShot(kFirstShot));
  if (bSuperEnemy) StartCoroutine(IeShot(kSecondShot));
}

engine::Routine EnemyArcher::IeShot(float _delay) {
  co_await engine::WaitForSeconds(_delay);
  if (IsFreezeActived) {
    bIsAttacking = false;
    co_return;
  }
  fighters::Play(Sound::sfx_throw_arrow);
  PlayAnimation("attack");
  co_await engine::WaitForSeconds(_waittoshot);
  Shoot();
  bIsAttacking = false;
}

void EnemyArcher::Shoot() {
  if (!WEAPON) return;
  Arrow* arrow = shot_pool::Take(*WEAPON);
  if (!arrow) return;
  _ArrowToShot = arrow;
  _objArrowToShot = &arrow->gameObject();
  _tranArrowToShot = &arrow->transform();
  const Vec2 from = m_tranAttackPoin ? m_tranAttackPoin->position() : CURRENT_POS();
  const Vec2 target = GetTargetPos();
  enemy_shot::Loose(*arrow, *this, from, target, kCurve, IsBoss ? kBossArrowScale : 1.0f, _aimed);
}

Vec2 EnemyArcher::GetTargetPos() {
  const CharacterBase* player = PlayerArcher();
  const Vec2 at = player ? player->CURRENT_POS() : GameMath::MAIN_CHARACTER_POS;
  _aimed = GameMath::ConfigHitCharacterOfArcherShot();
  if (_aimed) return at;
  return {at.x + Random::Range(-kMiss, kMiss), at.y};
}

void EnemyArcher::PlanShots(shot_pool::Plan& plan, bool) {
  // Every bow's arrows are one kind: the designed bow or any of the kind's stands for them.
  TheWeaponManager* catalogue = Catalogue();
  const DesignedEnemy* design = Design();
  const CharacterData* record = Record();
  if (!catalogue) return;
  if (design && design->eWeapon)
    plan.Add(catalogue->GetWeapon(*design->eWeapon), kArrowsInFlight);
  else if (record && !record->_LIST_CONFIG_WEAPON.empty())
    plan.Add(catalogue->GetWeapon(record->_LIST_CONFIG_WEAPON.front()), kArrowsInFlight);
}
