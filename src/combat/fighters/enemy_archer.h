#pragma once
// An enemy archer: stands on its own ground piece on the right, may patrol the path drawn on
// its template (MOVE_PATH_GROUP) and shoots arrows along curves at the player.
#include <vector>

#include "combat/fighters/character_base.h"
#include "engine/core/named_enum.h"
#include "engine/core/routine.h"

namespace enemy_archer_names {
#define ARROWDUEL_ARCHER_MOVE_STYLE_MEMBERS(X) \
  X(no_move) X(horizontal) X(horizontal_ziczac) X(square) X(triangle) X(vertical) X(vertical_ziczac)
NAMED_ENUM(ARCHER_MOVE_STYLE, ARROWDUEL_ARCHER_MOVE_STYLE_MEMBERS)
}  // namespace enemy_archer_names

class EnemyArcher : public CharacterBase {
 public:
  using ARCHER_MOVE_STYLE = enemy_archer_names::ARCHER_MOVE_STYLE;

  EnemyArcher();

  ARCHER_MOVE_STYLE eArcherMoveStyle = ARCHER_MOVE_STYLE::no_move;
  TheEnumManager::SPEED eMoveSpeed = TheEnumManager::SPEED::slow;
  engine::Transform* m_tranAttackPoin = nullptr;
  engine::Ref<engine::GameObject> objGround;
  engine::Ref<engine::GameObject> _objArrowToShot;
  engine::Transform* _tranArrowToShot = nullptr;
  engine::Ref<Arrow> _ArrowToShot;
  engine::Ref<engine::GameObject> _objSmock;
  bool bAllowMove = false;
  bool bSuperEnemy = false;
  float fMovingSpeed = 0.0f;
  engine::Vec2 vTargetPos;
  int iIndexPos = 0;
  engine::Transform* MOVE_PATH_GROUP = nullptr;
  std::vector<engine::Vec2> LIST_PATH;
  int iTotalPathPoint = 0;
  bool bMovingToRight = true;
  float _waittoshot = 0.3f;

  void Awake() override;
  void Start() override;
  void Init() override;
  engine::Vec2 GetStartingPos() override;
  // Anywhere on the field: its path goes with it.
  engine::Vec2 AnyPlace() override { return field_room::AnyRaisedPlace(); }
  void Die() override;
  void Attack() override;
  void Move() override;
  void Update() override { Move(); }
  std::optional<field_room::Area> FieldArea() const override;
  void PlanShots(shot_pool::Plan& plan, bool boss) override;

  void ResetAllowMove() { bAllowMove = true; }
  // Where this shot goes: at the player archer when the archer rule says it hits, else up to 8
  // units before or behind it. Notes which it was for the trace.
  engine::Vec2 GetTargetPos();

 protected:
  field_room::Area AreaFrom(engine::Vec2 root) const override;

 private:
  engine::Routine IeShot(float _delay);
  void Shoot();
  // The path's points relative to the first place, as the template draws them.
  void PathOffsets(std::vector<engine::Vec2>& out) const;
  bool _aimed = false;
};
