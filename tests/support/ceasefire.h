#pragma once
// Keeps the battle's enemies from fighting while it lives in the scene: after each frame's
// arrivals it cancels every enemy's attacks and holds soldiers where they stand, so a test can
// look at a field that stays as the level made it. Scene changes take it with them.
#include <vector>

#include "combat/fighters/character_base.h"
#include "combat/fighters/enemy_soldier.h"
#include "engine/core/world.h"

class Ceasefire : public engine::Component {
 public:
  // Into the scene open now.
  static void Call() { engine::World::Get().CreateObject("Ceasefire")->AddComponent<Ceasefire>(); }
  void LateUpdate() override {
    engine::World::Get().FindObjectsOfType(found_);
    for (CharacterBase* c : found_) {
      if (c->IsPlayer()) continue;
      c->CancelInvoke("Attack");
      if (auto* soldier = dynamic_cast<EnemySoldier*>(c)) {
        soldier->CancelInvoke("ResetAllowMove");
        soldier->bAllowMove = false;
      }
    }
  }

 private:
  std::vector<CharacterBase*> found_;
};
