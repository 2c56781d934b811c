#pragma once
// The timed end of a short-lived object: each time it is switched on, it is switched off (back
// to its pool) or destroyed after its life, in game time.
#include "engine/core/named_enum.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace time_life_names {
#define ARROWDUEL_TIME_LIFE_ACTIVE_MEMBERS(X) X(DESTROY) X(ACTIVE)
NAMED_ENUM(ACTIVE, ARROWDUEL_TIME_LIFE_ACTIVE_MEMBERS)
}  // namespace time_life_names

class TimeLife : public engine::Component {
 public:
  using ACTIVE = time_life_names::ACTIVE;

  ACTIVE eActive = ACTIVE::ACTIVE;
  float fTimelife = 1.0f;
  bool bUnscaleTime = false;
  engine::GameObject* _thisGameobject = nullptr;
  float _wait = 0.0f;
  float _waitScale = 0.0f;

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine IeLife();
};
