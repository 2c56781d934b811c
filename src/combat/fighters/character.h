#pragma once
// The player's archer: walks in, turns its upper body with the aim, shoots on OnPlayerShot
// (one arrow, two after a long aim, five with the super-arrow support), takes its stats from
// the worn gear and applies the supports to itself.
#include "combat/aiming/player_input.h"
#include "combat/fighters/character_base.h"
#include "engine/core/named_enum.h"
#include "engine/core/routine.h"
#include "flow/held.h"

namespace engine {
struct Template;
}

namespace character_names {
#define ARROWDUEL_STATUS_SPECICAL_MEMBERS(X) X(_normal) X(_5arrows) X(_supper)
NAMED_ENUM(STATUS_SPECICAL, ARROWDUEL_STATUS_SPECICAL_MEMBERS)
}  // namespace character_names

class Character : public CharacterBase, public AimingArcher {
 public:
  using STATUS_SPECICAL = character_names::STATUS_SPECICAL;
  using GameObject = engine::GameObject;

  Character();

  // The battle's one player archer; none when there is none.
  static Character* Instance();

  // The aiming input, handed over by its owner (the battle controller, the practice range)
  // and read only while that owner lives.
  flow::Held<PlayerInput> m_PlayerInput;
  engine::Transform* m_tranAttackPoint = nullptr;
  engine::Transform* _tranHead = nullptr;
  engine::Transform* _tranCenter = nullptr;
  STATUS_SPECICAL eStatusSpecical = STATUS_SPECICAL::_normal;
  bool bAllowShot = true;
  bool bIntroMovingCompleted = false;
  bool IsShieldSuppportActived = false;
  const engine::Template* objEffectSuperSupport = nullptr;
  const engine::Template* objEffectShieldSupport = nullptr;
  const engine::Template* objEffectMoreBlood = nullptr;
  engine::Ref<engine::GameObject> objEffectSuperArrow;
  engine::Ref<engine::GameObject> _objEffectSuper;
  engine::Ref<engine::GameObject> _objEffectMoreBlood;
  engine::Vec2 vShottingDirection;
  float fShottingForce = 0.0f;
  engine::Ref<engine::GameObject> _arrow;
  engine::Ref<Arrow> _myArrow;
  engine::Vec3 _eulerAngle;
  float _wait1 = 0.01f;
  // Walks in from off the field; without it (the practice range) it starts at its stand.
  bool bWalkIn = true;
  // Where the upper body points: the last aim in front of the archer.
  engine::Vec2 vAimDirection{1, 0};

  engine::Vec2 HEAD_POS() const;

  bool ShieldSupportOn() const override { return IsShieldSuppportActived; }
  engine::Vec2 AimFrom() const override { return CURRENT_POS(); }
  engine::Vec2 LaunchFrom() const override;
  bool CanAim() const override { return !isDie(); }

  void Awake() override;
  void Start() override;
  void Init() override;
  void Die() override;
  void Attack() override;
  void HandleActiveSupport(TheEnumManager::SUPPORT _support) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  void HandleOnPlayerShot();
  void ResetShotState();
  void ResetNormalShot();
  void ResetSupportArrow();
  void ResetSupportShield();

 private:
  engine::Routine IeShot(float _wait, engine::Vec2 _force);
  void WalkIn();
  void SetWalking(bool walking);
  // The aim towards a point in front of the archer (behind it, the aim stays).
  void TurnTowards(engine::Vec2 point);
  // Leans the torso and the head with the aim, on top of the animation's pose.
  void Lean();
  // A copy of a support's effect at the body's centre, riding along, gone after life.
  GameObject* ShowEffect(const engine::Template* effect, float life);
};
