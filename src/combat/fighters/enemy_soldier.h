#pragma once
// An enemy soldier: walks in from the right up to the player and strikes with a hand weapon
// that always lands. It walks slower with a shield and faster once it has lost it, and stops a
// moment each time it is hit.
#include "combat/fighters/character_base.h"

class EnemySoldier : public CharacterBase {
 public:
  EnemySoldier();

  TheEnumManager::SPEED eSpeed = TheEnumManager::SPEED::medium;
  // Stands for the hand weapon in hit events; it never flies. A hidden object of the soldier's
  // own carries it, so that whatever reads a hit's projectile finds one.
  engine::Ref<Arrow> _soldierWeapon;
  float fMovingSpeed = 0.0f;
  bool bAllowMove = true;
  engine::Vec2 vCurrentPos;
  engine::Vec2 vTargetPos;

  bool bCompletedMove() const { return vCurrentPos.x == vTargetPos.x; }

  void Awake() override;
  void Start() override;
  void Init() override;
  engine::Vec2 GetStartingPos() override;
  void Attack() override;
  void Move() override;
  void Update() override { Move(); }
  void ResetFreezeSupport() override;
  void RemoveShield() override;
  void RemoveHat() override;
  void HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) override;
  void HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) override;
  void HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) override;
  // It walks on the ground: the raised enemies' places need not keep clear of it.
  std::optional<field_room::Area> FieldArea() const override { return std::nullopt; }

  void SetSpeed(TheEnumManager::SPEED _speed);
  // Playback speed of the walk and the blows for a pace: slow 0.7, medium 1.0, fast 1.3.
  void SetAnimationSpeed(TheEnumManager::SPEED _speed);
  void ResetAllowMove() { bAllowMove = true; }
  // The blow lands: on the player's shield when it carries one, else on its body.
  void Shot();

 private:
  // Hit: it stops walking for a moment; each new hit starts the moment again.
  void Stagger(const CharacterBase* _character);
  bool _arrived = false;
};
