#pragma once
// The popups' own movement, in real time: they animate while the battle stands frozen.
#include "engine/core/math.h"
#include "engine/core/object.h"

// Pops its object in each time it is switched on: grows from a little smaller past full size
// and settles, fading in.
class PopupAppear : public engine::Component {
 public:
  float fromScale = 0.7f;
  float time = 0.3f;

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  float _age = 0.0f;
};

// Turns its object slowly (a glow behind a panel).
class TurnInRealTime : public engine::Component {
 public:
  float fSpeed = 20.0f;  // degrees a second, clockwise
  void Update() override;
};
