#pragma once
// The game-over popup: a rewarded video continues the lost battle; replay starts the level
// again; menu goes back.
#include "engine/core/object.h"

namespace engine {
class Button;
}

class Gameover : public engine::Component {
 public:
  engine::Ref<engine::Button> buWatched, buMenu, buReplay;
  engine::Ref<engine::GameObject> objRevive;  // the continue offer

  void SetButton(engine::Button* button);
  // Opens the reward note for a continue; a control may be bound to it.
  void ContinueGame();

  void Awake() override;
  void OnEnable() override;
};
