#pragma once
// The popups' own movement, in real time: they animate while the battle stands frozen.
#include <vector>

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

// On a popup's root: when the popup is hidden, a picture of it shrinks and fades away. The
// popup itself is off at once, as the game counts it; the picture is a plain copy of its
// images and texts (no buttons, nothing takes a press) that the stage above it plays out.
class PopupDisappear : public engine::Component {
 public:
  void OnDisable() override;
};

// On the popup layer: plays out the pictures of popups just hidden, above the others until
// another popup opens, then under it.
class PopupCloseStage : public engine::Component {
 public:
  float time = 0.18f;
  float toScale = 0.82f;

  // A popup has just been hidden; its picture is made before this frame is drawn.
  void Closed(engine::GameObject& popup);

  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Leaving {
    engine::Ref<engine::GameObject> picture;
    std::vector<engine::Ref<engine::GameObject>> shownBefore;  // popups up when it closed
    float age = 0.0f;
  };
  engine::GameObject* Picture(engine::GameObject& popup);
  bool SomethingOpenedSince(const Leaving& l) const;
  std::vector<engine::Ref<engine::GameObject>> _requests;
  std::vector<Leaving> _leaving;
};
