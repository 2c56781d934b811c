#pragma once
// A body part of a combatant: which combatant it belongs to and whether it is the head. Goes
// limp when its owner dies; the head flies off.
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class CharacterBase;

class BodyComponent : public engine::Component {
 public:
  CharacterBase* m_CharacterOwer = nullptr;
  bool IsHead = false;
  engine::Transform* _thisTran = nullptr;
  engine::Collider2D* _thisCollier2D = nullptr;
  engine::Rigidbody2D* _thisRigi2D = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void HandleCharacterDie(CharacterBase* _character);
};
