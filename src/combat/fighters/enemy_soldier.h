#pragma once
// An enemy soldier: walks in from the right up to the player and strikes with a hand weapon
// that always lands. It walks slower with a shield and faster once it has lost it.
#include <memory>

#include "combat/fighters/character_base.h"

class EnemySoldier : public CharacterBase {
 public:
  EnemySoldier();
  ~EnemySoldier() override;

  TheEnumManager::SPEED eSpeed = TheEnumManager::SPEED::medium;
  // Stands for the hand weapon in hit events; it never flies.
  std::unique_ptr<Arrow> _soldierWeapon;
  float fMovingSpeed = 0.0f;
  bool bAllowMove = true;
  engine::Vec2 vCurrentPos;
  engine::Vec2 vTargetPos;

  bool bCompletedMove() const { return vCurrentPos.x == vTargetPos.x; }

  void Start() override;
  void Init() override;
  engine::Vec2 GetStartingPos() override;
  void ResetFreezeSupport() override;
  void RemoveShield() override;
  void RemoveHat() override;

  void SetSpeed(TheEnumManager::SPEED _speed);
  // Playback speed of the walk and the blows for a pace: slow 0.7, medium 1.0, fast 1.3.
  void SetAnimationSpeed(TheEnumManager::SPEED _speed);
  void ResetAllowMove() { bAllowMove = true; }
};
