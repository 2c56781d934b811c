#include "combat/fighters/enemy_archer.h"

#include "combat/fighters/designed_enemy.h"
#include "combat/fighters/item_text.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "flow/game_math.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Random;
using engine::Vec2;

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
  if (MOVE_PATH_GROUP) {
    // Read after the placement: the path moves with the starting position.
    LIST_PATH.clear();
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
  return {Random::Range(-4.2f, 8.0f), Random::Range(-1.79f, 3.0f)};
}

void EnemyArcher::Die() {
  CharacterBase::Die();
  if (engine::GameObject* ground = objGround.get()) engine::Destroy(ground, 2.0f);
}
