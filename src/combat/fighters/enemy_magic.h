#pragma once
// An enemy mage: stands on its ground piece, throws bursts of fireballs and teleports after
// each burst.
#include "combat/fighters/character_base.h"
#include "engine/core/routine.h"

namespace engine {
struct Template;
}

class EnemyMagic : public CharacterBase {
 public:
  EnemyMagic();

  engine::Transform* m_tranAttackPoin = nullptr;
  engine::Ref<engine::GameObject> objGround;
  engine::Ref<engine::GameObject> objSmock;
  engine::Ref<engine::GameObject> _objFireballToShot;
  engine::Ref<Fireball> _fireball;
  const engine::Template* objFireBall = nullptr;
  float _waitToCompletedAnimation = 0.3f;
  float _waitToNextShot = 0.5f;
  float _waitToChangePos = 1.0f;
  int iShotNumber = 1;

  // Fireballs in one burst.
  int iNumberShot() const;

  void Start() override;
  void Init() override;
  engine::Vec2 GetStartingPos() override;
  void Die() override;
  void Attack() override;
  void PlanShots(shot_pool::Plan& plan, bool boss) override;

  // Within 3 units before or behind the player archer: the blast does the rest.
  engine::Vec2 GetTargetPos();
  // A puff, a jump to a new place clear of the others, a puff there and its sound; nothing
  // while dead or frozen.
  void ChangePos();

 private:
  engine::Routine IeShot(float _delay);
  void Throw(int i);
};
