#pragma once
// The back key in the menu when no channel's native side asks about quitting (the desktop):
// it closes the popup on top, and with none up it asks whether to quit; on the question it
// takes the question away again.
#include "engine/core/object.h"

namespace engine {
class Button;
}

class MenuBackKey : public engine::Component {
 public:
  engine::Ref<engine::GameObject> objQuestion;  // the quit question, switched off until asked
  engine::Ref<engine::Button> buQuit, buStay;

  void HandleBackKey();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Answer(bool quit);
  int connection_ = 0;
};
